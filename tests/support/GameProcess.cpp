/*
 * Runs the game binary as a child process and gathers its output and exit code, so tests can judge
 * the program from outside. Arguments, environment and user rights are changed in the child alone,
 * which leaves the test process as it was.
 */
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {

Outcome runGame(const std::vector<std::string>& args, const Environment& environment, const Launch& launch)
{
    int pipeFds[2];
    Outcome run;
    // The exit code stays -1, which no finished child yields.
    if (::pipe(pipeFds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::string binary = launch.binary.empty() ? SOLOPOOL_BINARY : launch.binary.string();
        // The user id goes last: once root is given up, the groups can no longer be changed.
        if (launch.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            std::perror("dropping root's rights");
            ::_exit(126);
        }
        std::vector<std::string> copies = args;
        std::vector<char*> argv{binary.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (const std::string& name : environment.unset) ::unsetenv(name.c_str());
        for (const auto& [name, value] : environment.set) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(binary.c_str(), argv.data());
        std::perror("execv");
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The pipe is drained to its end before the wait, because a child that fills the pipe would
    // block and never exit.
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal reports 128 plus its number, as shells do: signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

std::filesystem::path freshFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("solopool-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testsupport

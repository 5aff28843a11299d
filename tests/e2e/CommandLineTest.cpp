// The real binary, started as a player's shell or a test script would start it.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::Outcome;

// A display or audio device of the machine must not matter to a headless run.
Outcome runGame(const std::vector<std::string>& args)
{
    return testsupport::runGame(args, {{}, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}});
}

TEST(CommandLine, HeadlessRunOfSixtyFramesExitsCleanly)
{
    const Outcome run = runGame({"--headless", "--frames", "60"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLine, HeadlessRunOfEitherSceneExitsCleanly)
{
    for (const char* scene : {"MenuScene", "GameScene"}) {
        SCOPED_TRACE(scene);
        const Outcome run = runGame({"--headless", "--frames", "30", "--scene", scene, "--prefs", ":memory:"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

TEST(CommandLine, HelpListsTheFlags)
{
    const Outcome run = runGame({"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* flag : {"--headless", "--frames", "--scene", "--screen", "--lang", "--dpi", "--platform",
                             "--prefs", "--seed", "--date", "--script", "--screenshot", "--gles"}) {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag << " missing from:\n" << run.output;
    }
}

TEST(CommandLine, BadValuesAreRefusedWithAMessage)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentions;  // the message names what was wrong
    };
    const Case cases[] = {
        {{"--headless", "--screen", "abc"}, "abc"},
        {{"--headless", "--screen", "1280x"}, "1280x"},
        {{"--headless", "--screen", "0x720"}, "0x720"},
        {{"--headless", "--scene", "Nope"}, "Nope"},
        {{"--headless", "--frames", "many"}, "--frames"},
        {{"--headless", "--date", "2024-13-01"}, "2024-13-01"},
        {{"--headless", "--no-such-flag"}, "--no-such-flag"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Outcome run = runGame(c.args);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_LT(run.exitCode, 128) << "refused, not crashed: " << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

}  // namespace

/*
 * Opens an output file without waiting on a FIFO that has no reader, then hands back an ordinary
 * blocking stream.
 */
#include "platform/device/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

std::FILE* openOutputFile(const std::filesystem::path& file, std::string& error)
{
    // Without O_NONBLOCK, opening a FIFO for writing waits for a reader for ever.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        error = errno == ENXIO ? "a FIFO that no one reads" : std::strerror(errno);
        return nullptr;
    }
    // The flag served only the open; left on, writes to a full FIFO would fail with EAGAIN instead
    // of waiting.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        // Read before close, which may change errno.
        error = std::strerror(errno);
        ::close(fd);
    }
    return out;
}

}  // namespace platform

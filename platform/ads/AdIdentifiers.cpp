#include "platform/ads/AdIdentifiers.h"

#include <ini.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform::ads {
namespace {

// A product's configuration is a few lines; anything much larger is not one.
constexpr off_t kMaxFileBytes = 64 * 1024;
// The same limit and characters as the identifier flags take.
constexpr std::size_t kMaxIdentifier = 128;

// The whole file as text, if it is a plain file that can be read. Opened without blocking, so
// a FIFO with no writer is refused at once instead of waiting for one.
std::optional<std::string> readPlainFile(const std::filesystem::path& file, std::string& error)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::string("cannot open it: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) != 0) {
        error = std::string("cannot read it: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder, not a plain file" : "it is not a plain file";
    } else if (info.st_size > kMaxFileBytes) {
        error = "it is larger than 64 KB";
    } else {
        text.emplace();
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = std::string("cannot read it: ") + std::strerror(errno);
                text.reset();
                break;
            }
            if (got == 0) break;
            text->append(buffer, static_cast<std::size_t>(got));
            if (text->size() > static_cast<std::size_t>(kMaxFileBytes)) {
                error = "it is larger than 64 KB";
                text.reset();
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

// Whether a line of the text opens the [ads] section (which may hold no keys at all, and then
// the reader never reports it).
bool hasAdsSection(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line(text.data() + begin, end - begin);
        const std::size_t open = line.find_first_not_of(" \t\r");
        if (open != std::string_view::npos && line[open] == '[') {
            const std::size_t close = line.find(']', open);
            // The name as the reader takes it: everything up to the ']', spaces included.
            if (close != std::string_view::npos && line.substr(open + 1, close - open - 1) == "ads") return true;
        }
        begin = end + 1;
    }
    return false;
}

struct Reading {
    AdIdentifiers ids;
    std::string badValue;  // the first value refused, as "key: why"
};

// 1 to 128 printable ASCII characters, as the flags take them.
const char* identifierProblem(const char* value)
{
    const std::size_t length = std::strlen(value);
    if (length == 0) return "an empty value";
    if (length > kMaxIdentifier) return "longer than 128 characters";
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c < 0x20 || c >= 0x7f) return "a character that is not printable";
    }
    return nullptr;
}

}  // namespace

std::optional<AdIdentifiers> readAdIdentifiers(const std::filesystem::path& file, std::string& error)
{
    const std::optional<std::string> text = readPlainFile(file, error);
    if (!text) return std::nullopt;
    if (text->find('\0') != std::string::npos) {
        error = "it holds a NUL byte; it is no text file";
        return std::nullopt;
    }
    Reading reading;
    auto take = [](void* user, const char* section, const char* name, const char* value) -> int {
        auto& out = *static_cast<Reading*>(user);
        if (std::strcmp(section, "ads") != 0) return 1;  // other sections belong to others
        std::string* id = nullptr;
        if (std::strcmp(name, "app_id") == 0)
            id = &out.ids.appId;
        else if (std::strcmp(name, "banner_unit_id") == 0)
            id = &out.ids.bannerUnitId;
        else if (std::strcmp(name, "interstitial_unit_id") == 0)
            id = &out.ids.interstitialUnitId;
        if (!id) return 1;
        if (const char* problem = identifierProblem(value)) {
            if (out.badValue.empty()) out.badValue = std::string(name) + " has " + problem;
            return 1;
        }
        *id = value;
        return 1;
    };
    const int result = ini_parse_string(text->c_str(), take, &reading);
    if (result != 0) {
        error = "line " + std::to_string(result) + " is not 'key = value'";
        return std::nullopt;
    }
    if (!reading.badValue.empty()) {
        error = reading.badValue + "; an identifier is 1 to 128 printable characters";
        return std::nullopt;
    }
    if (!hasAdsSection(*text)) {
        error = "it has no [ads] section";
        return std::nullopt;
    }
    return reading.ids;
}

}  // namespace platform::ads

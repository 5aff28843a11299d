// Opening a preferences store from arbitrary bytes: the game always gets a usable store (the
// bytes', a new one, or memory), reads and writes it without crashing, and a value written to
// it reads back. The bytes are opened as a database image in memory, through the same checks
// and repair a file gets; only an image that asks for a write-ahead log (which an image in
// memory cannot keep) also goes through a file, where SQLite reads the log's way.
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

void use(platform::Prefs& prefs)
{
    for (const char* key : {"billiard", "isTime", "soundOnOff", "gameData", "gameDataBasic"}) {
        (void)prefs.getInt(key);
        (void)prefs.getString(key);
        (void)prefs.hasKey(key);
    }
    const bool committed = prefs.setInt("billiard", 8) && prefs.setString("gameData", "3/7/2024,431");
    if (committed && (prefs.getInt("billiard") != 8 || prefs.getString("gameData") != "3/7/2024,431")) std::abort();
}

// Bytes 18 and 19 of the header are the write and read versions: 2 is a write-ahead log.
bool asksForLog(std::string_view bytes) { return bytes.size() >= 20 && (bytes[18] == 2 || bytes[19] == 2); }

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("solopool-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void openAsFile(std::string_view bytes)
{
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto prefs = platform::openPrefs(file);
    if (!prefs) std::abort();
    use(*prefs);
    prefs.reset();
    // Whatever the first open did, the second open finds a store again.
    if (!platform::openPrefs(file)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::log::Capture quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto prefs = platform::openPrefsImage(bytes);
    if (!prefs) std::abort();
    use(*prefs);
    if (asksForLog(bytes)) openAsFile(bytes);
    return 0;
}

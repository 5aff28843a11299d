// Opening a preferences store from arbitrary bytes on disk: the game always gets a usable
// store (the file's, or a new one with the file kept aside, or memory), reads and writes it
// without crashing, and a value written to a file store reads back.
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("solopool-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::log::Capture quiet;
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "prefs.sqlite";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto prefs = platform::openPrefs(file);
    if (!prefs) std::abort();
    for (const char* key : {"billiard", "isTime", "soundOnOff", "gameData", "gameDataBasic"}) {
        (void)prefs->getInt(key);
        (void)prefs->getString(key);
        (void)prefs->hasKey(key);
    }
    const bool committed = prefs->setInt("billiard", 8) && prefs->setString("gameData", "3/7/2024,431");
    if (committed && (prefs->getInt("billiard") != 8 || prefs->getString("gameData") != "3/7/2024,431")) std::abort();
    prefs.reset();
    // Whatever the first open did, the second open finds a store again.
    auto again = platform::openPrefs(file);
    if (!again) std::abort();
    return 0;
}

// The score records as the result stores and splits them: any stored text splits into pieces
// that join back to it, and a record written for any date and score reads back whole.
#include "foundation/PrefKeys.h"
#include "table/Result.h"

#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::MemoryPrefs prefs;
    // The first 16 bytes pick a date and a score; the rest is what the store already held.
    int numbers[4] = {};
    const std::size_t head = std::min(size, sizeof numbers);
    std::memcpy(numbers, data, head);
    const std::string stored(reinterpret_cast<const char*>(data) + head, size - head);
    prefs.setString(pool::prefkeys::gameData, stored);

    auto joined = [](const std::vector<std::string>& pieces) {
        std::string out;
        for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? ";" : "") + pieces[i];
        return out;
    };
    const std::vector<std::string> before = pool::Result::LoadDataAdvance(prefs);
    if (before.empty() || joined(before) != stored) std::abort();
    for (const std::string& piece : before) {
        if (piece.find(';') != std::string::npos) std::abort();
    }

    platform::Device device;
    const platform::LocalDate date{numbers[0], numbers[1], numbers[2]};
    device.setDateSource([date] { return date; });
    pool::Result::SaveDataAdvance(prefs, device, numbers[3]);
    const std::vector<std::string> after = pool::Result::LoadDataAdvance(prefs);
    const std::string record = pool::Result::recordText(date.year, date.month, date.day, numbers[3]);
    if (after.back() != record) std::abort();
    if (stored.empty() ? after.size() != 1 : after.size() != before.size() + 1) std::abort();
    // The game type's other leaderboard is untouched.
    if (pool::Result::LoadDataBasic(prefs) != std::vector<std::string>{""}) std::abort();
    return 0;
}

// The leaderboards as the result reads them from the SQLite store, whose two values are
// arbitrary bytes (any length, NULs, invalid UTF-8): loading gives the stored text split at
// ';', and a new record is committed after it; both sorts of the leaderboards agree.
#include "foundation/PrefKeys.h"
#include "table/Result.h"
#include "table/ScoreRecords.h"

#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Joins into one buffer kept across inputs: the check itself should cost next to nothing
// beside the loader it checks.
const std::string& joined(const std::vector<std::string>& pieces)
{
    static std::string out;
    out.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out.push_back(';');
        out.append(pieces[i]);
    }
    return out;
}

// A device whose date is fixed; made once, as seeding its random source costs more than the
// records it dates.
const platform::Device& device()
{
    static const platform::Device fixed = [] {
        platform::Device d;
        d.setDateSource([] { return platform::LocalDate{2024, 3, 7}; });
        return d;
    }();
    return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::log::Capture quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // "advance" \xff "basic": the two stored values.
    const std::size_t cut = input.find('\xff');
    const std::string advance(input.substr(0, cut));
    const std::string basic(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));

    // The SQLite store itself (in memory, so millions of inputs fit in a run; the file's own
    // bytes are the prefs harness's work).
    // One store for the whole run: every input writes both values anew.
    static const std::unique_ptr<platform::Prefs> prefs = platform::openPrefs(":memory:");
    if (!prefs->setString(pool::prefkeys::gameData, advance)) std::abort();
    if (!prefs->setString(pool::prefkeys::gameDataBasic, basic)) std::abort();
    if (joined(pool::Result::LoadDataAdvance(*prefs)) != advance) std::abort();
    if (joined(pool::Result::LoadDataBasic(*prefs)) != basic) std::abort();

    // The leaderboard layer's n log n sort leaves the very order of the exchange procedure.
    static std::vector<std::string> fast, exchanged;
    fast = pool::Result::LoadDataAdvance(*prefs);
    exchanged = fast;
    pool::sortByScore(fast);
    pool::exchangeSortByScore(exchanged);
    if (fast != exchanged) std::abort();

    pool::Result::SaveDataBasic(*prefs, device(), 431);
    const auto records = pool::Result::LoadDataBasic(*prefs);
    if (records.back() != "3/7/2024,431") std::abort();
    static std::string appended;
    appended.assign(basic).append(";3/7/2024,431");
    if (basic.empty() ? records.size() != 1 : joined(records) != appended) std::abort();
    if (joined(pool::Result::LoadDataAdvance(*prefs)) != advance) std::abort();
    return 0;
}

// The leaderboard's stored form: one text per game type, records joined by ';'.
#include "foundation/PrefKeys.h"
#include "table/Result.h"

#include "platform/device/Device.h"
#include "platform/device/Trace.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using pool::Result;

// Gives a device whose calendar stands still on one day. The date is captured by copy, because the
// source is called after this function's parameter is gone.
platform::Device deviceOn(platform::LocalDate date)
{
    platform::Device device;
    device.setDateSource([date] { return date; });
    return device;
}

// Fields are plain decimal numbers, so March 7 is 3/7 and a score of zero is still written out.
TEST(ScoreRecord, WritesMonthDayYearAndScoreWithoutLeadingZeros)
{
    struct Case {
        int year, month, day, score;
        const char* text;
    };
    const Case cases[] = {
        {2024, 3, 7, 431, "3/7/2024,431"},
        {2025, 1, 5, 12, "1/5/2025,12"},
        {2024, 12, 31, 719, "12/31/2024,719"},
        {2031, 10, 1, 0, "10/1/2031,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Result::recordText(c.year, c.month, c.day, c.score), c.text);
    }
}

// The semicolon goes between records, so the first save into an empty store has none in front.
// Each game type appends to its own key and leaves the other's text unchanged.
TEST(ScoreRecord, AppendsAfterASemicolonUnderTheGameTypesOwnKey)
{
    platform::MemoryPrefs prefs;
    Result::SaveDataAdvance(prefs, deviceOn({2024, 3, 7}), 431);
    EXPECT_EQ(prefs.getString(pool::prefkeys::gameData), "3/7/2024,431");
    Result::SaveDataAdvance(prefs, deviceOn({2024, 3, 8}), 502);
    EXPECT_EQ(prefs.getString(pool::prefkeys::gameData), "3/7/2024,431;3/8/2024,502");
    EXPECT_FALSE(prefs.hasKey(pool::prefkeys::gameDataBasic));

    Result::SaveDataBasic(prefs, deviceOn({2025, 1, 5}), 600);
    EXPECT_EQ(prefs.getString(pool::prefkeys::gameDataBasic), "1/5/2025,600");
    EXPECT_EQ(prefs.getString(pool::prefkeys::gameData), "3/7/2024,431;3/8/2024,502");
}

// Taking month, day and year from separate readings could mix two days into one that never was,
// such as 12/31/2025.
TEST(ScoreRecord, ReadsTheDateOnceSoAWinAtMidnightGetsOneDay)
{
    // Each reading is a moment later: the first is the last day of a year, the rest the next.
    int readings = 0;
    platform::Device device;
    // The counter is captured by reference, so it is declared before the device that holds this
    // source and outlives it.
    device.setDateSource([&readings]() -> platform::LocalDate {
        return readings++ == 0 ? platform::LocalDate{2024, 12, 31} : platform::LocalDate{2025, 1, 1};
    });
    platform::MemoryPrefs prefs;
    Result::SaveDataBasic(prefs, device, 300);
    EXPECT_EQ(prefs.getString(pool::prefkeys::gameDataBasic), "12/31/2024,300");
    EXPECT_EQ(readings, 1);
}

// Splitting keeps empty pieces: n semicolons give n + 1 records, also for doubled or trailing
// ones. An absent key and an empty text both load as one empty record, so callers get at least one
// element in these cases.
TEST(ScoreRecord, LoadsEveryPieceInStoredOrder)
{
    struct Case {
        const char* stored;  // null: the key is absent
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {nullptr, {""}},
        {"", {""}},
        {"3/7/2024,431", {"3/7/2024,431"}},
        {"3/7/2024,431;3/8/2024,502;1/5/2025,12", {"3/7/2024,431", "3/8/2024,502", "1/5/2025,12"}},
        {"3/7/2024,431;;1/5/2025,12", {"3/7/2024,431", "", "1/5/2025,12"}},
        {"3/7/2024,431;", {"3/7/2024,431", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Two stores, each filled under a single key, let the crossed loads below show that
        // neither loader falls back to the other's key.
        platform::MemoryPrefs advance, basic;
        if (c.stored) {
            advance.setString(pool::prefkeys::gameData, c.stored);
            basic.setString(pool::prefkeys::gameDataBasic, c.stored);
        }
        EXPECT_EQ(Result::LoadDataAdvance(advance), c.records);
        EXPECT_EQ(Result::LoadDataBasic(basic), c.records);
        // Each loader reads its own key only.
        EXPECT_EQ(Result::LoadDataAdvance(basic), std::vector<std::string>{""});
        EXPECT_EQ(Result::LoadDataBasic(advance), std::vector<std::string>{""});
    }
}

// A store whose writes fail, as a full disk's do: the value is not committed.
class FailingPrefs : public platform::MemoryPrefs {
public:
    // Reports failure and stores nothing, while the rest behaves as the in-memory store does.
    bool setString(const std::string&, const std::string&) override { return false; }
};

// Both rounds make the same save call and differ in whether the store accepts the write, so the
// trace entry has to depend on the result of setString.
TEST(ScoreRecord, TheTraceSaysSavedOnlyForACommittedRecord)
{
    // The process id gives each test process its own trace file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("solopool-saved-" + std::to_string(::getpid()) + ".jsonl");
    struct Case {
        bool commits;
        bool saidSaved;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.commits);
        // Both rounds use one path. The second expects no saved entry, so opening must start the
        // file afresh or the first round's entry would still be found.
        ASSERT_TRUE(platform::trace::open(file));
        platform::MemoryPrefs working;
        FailingPrefs failing;
        platform::Prefs& prefs = c.commits ? static_cast<platform::Prefs&>(working) : failing;
        Result::SaveDataAdvance(prefs, deviceOn({2024, 3, 7}), 431);
        // Closed before the file is read, so that what was traced has reached it.
        ASSERT_TRUE(platform::trace::close());
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // The quotes are part of the search, so the word inside a longer string does not count.
        EXPECT_EQ(text.find("\"saved\"") != std::string::npos, c.saidSaved) << text;
    }
    std::filesystem::remove(file);
}

}  // namespace

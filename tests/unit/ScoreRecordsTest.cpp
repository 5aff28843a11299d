// Taking score records apart and the exchange sort of the leaderboards.
#include "table/ScoreRecords.h"

#include "platform/device/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(ScoreRecords, ParsesDateAndScoreAndRejectsDamagedRecords)
{
    struct Case {
        const char* record;
        bool valid;
        const char* date;
        const char* score;
        int value;
    };
    const Case cases[] = {
        {"3/7/2024,431", true, "3/7/2024", "431", 431},
        {"3/7/2024,431,more", true, "3/7/2024", "431", 431},
        {",7", true, "", "7", 7},
        {"1/1/2024,-3", true, "1/1/2024", "-3", -3},
        {"", false, "", "", 0},
        {"3/7/2024", false, "", "", 0},
        {"3/7/2024,", false, "", "", 0},
        {"3/7/2024,abc", false, "", "", 0},
        {"3/7/2024,12ab", false, "", "", 0},
        {"3/7/2024, 12", false, "", "", 0},
        {"3/7/2024,99999999999", false, "", "", 0},  // beyond an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const auto parts = pool::parseRecord(c.record);
        ASSERT_EQ(parts.has_value(), c.valid);
        if (!parts) continue;
        EXPECT_EQ(parts->date, c.date);
        EXPECT_EQ(parts->score, c.score);
        EXPECT_EQ(parts->value, c.value);
    }
}

// The procedure as written, reading the scores at every comparison: what the fast one must match.
int scoreOf(const std::string& record)
{
    const auto parts = pool::parseRecord(record);
    return parts ? parts->value : std::numeric_limits<int>::min();
}

void referenceSort(std::vector<std::string>& r)
{
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        for (std::size_t j = i + 1; j < r.size(); ++j) {
            if (scoreOf(r[i]) < scoreOf(r[j])) std::swap(r[i], r[j]);
        }
    }
}

TEST(ScoreRecords, ExchangeSortMatchesTheProcedureOnManyTies)
{
    platform::Random random(42);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int count = random.intIn(0, 40);
        std::vector<std::string> records;
        for (int i = 0; i < count; ++i) {
            const int s = random.intIn(0, 6);  // few values: many equal scores
            // Now and then a damaged record among them.
            records.push_back(s == 6 ? "bad" + std::to_string(i) : "d" + std::to_string(i) + "," + std::to_string(s));
        }
        std::vector<std::string> expected = records;
        referenceSort(expected);
        std::vector<std::string> sorted = records;
        pool::exchangeSortByScore(sorted);
        ASSERT_EQ(sorted, expected);
        // Settling only the first places gives the same leading records.
        std::vector<std::string> leading = records;
        pool::exchangeSortByScore(leading, 8);
        for (std::size_t i = 0; i < std::min<std::size_t>(8, leading.size()); ++i) EXPECT_EQ(leading[i], expected[i]);
    }
}

// The n log n sort leaves the procedure's very order, equal scores included: on lists of every
// shape that moves records about (ascending, runs, few or many values, damaged records among
// them) and the documented example.
TEST(ScoreRecords, FastSortLeavesTheExchangeProceduresOrder)
{
    std::vector<std::string> example = {"A,5", "B,5", "C,7"};
    pool::sortByScore(example);
    EXPECT_EQ(example, (std::vector<std::string>{"C,7", "B,5", "A,5"}));

    platform::Random random(7);
    for (int round = 0; round < 600; ++round) {
        const int count = random.intIn(0, 119);
        const int values = random.intIn(1, round % 3 == 0 ? 3 : round % 3 == 1 ? 10 : 1000);
        const int shape = round % 4;  // random, ascending, descending, runs of one score
        std::vector<std::string> records;
        for (int i = 0; i < count; ++i) {
            int s = random.intIn(0, values - 1);
            if (shape == 1) s = i * values / std::max(count, 1);
            if (shape == 2) s = values - i * values / std::max(count, 1);
            if (shape == 3) s = (i / 5) % values;
            const bool damaged = random.intIn(0, 12) == 0;
            records.push_back(damaged ? "bad" + std::to_string(i) : "d" + std::to_string(i) + "," + std::to_string(s));
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(count) + " records");
        std::vector<std::string> expected = records;
        referenceSort(expected);
        pool::sortByScore(records);
        ASSERT_EQ(records, expected);
    }
}

}  // namespace

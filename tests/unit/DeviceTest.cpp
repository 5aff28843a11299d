/*
 * Checks locale parsing, random draws and date reading on the platform's device object. The random
 * tests seed each device before drawing, which makes a failure repeatable, and they look at
 * bounds, spread, single-point ranges and repetition. The date test swaps in its own source, so it
 * depends on a counter and not on the real clock.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Device;
using platform::LocalDate;
using platform::SystemLanguage;

// Turns the enumerator into text so a failed comparison prints words. The switch has no default; a
// value outside the listed enumerators falls through to "?".
const char* nameOf(SystemLanguage l)
{
    switch (l) {
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Other: return "Other";
    }
    return "?";
}

TEST(Device, LanguageFromLocaleCode)
{
    struct Case {
        const char* code;
        SystemLanguage language;
    };
    // The rows cover both separators, a script or a region deciding the variant, mixed case, and a
    // bare "zh" that stays plain Chinese. Other languages and an empty code give Other.
    const Case cases[] = {
        {"zh", SystemLanguage::Chinese},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_Hant_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-MO", SystemLanguage::ChineseTraditional},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"en", SystemLanguage::English},
        {"en_US", SystemLanguage::English},
        {"en-GB", SystemLanguage::English},
        {"ja", SystemLanguage::Other},
        {"ja_JP", SystemLanguage::Other},
        {"fr", SystemLanguage::Other},
        {"", SystemLanguage::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(nameOf(platform::languageFromCode(c.code)), nameOf(c.language));
    }
}

TEST(Device, RandomRangeIsClosedAndStaysInside)
{
    struct Case {
        float lo, hi;
    };
    const Case cases[] = {{0.0f, 0.9f}, {-6.1f, 6.1f}, {0.0f, 1.0f}, {10.0f, 10.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        Device device;
        device.seedRandom(12345);
        // Each bound starts at the opposite end, so the first draw inside the range replaces both.
        float low = c.hi, high = c.lo;
        for (int i = 0; i < 200000; ++i) {
            const float r = device.randomRange(c.lo, c.hi);
            ASSERT_GE(r, c.lo);
            ASSERT_LE(r, c.hi);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        // The draws spread over the range rather than sticking to one end.
        const float span = c.hi - c.lo;
        // Some draw must land within one percent of each end. For -6.1 to 6.1 the span is 12.2, so
        // the lowest draw must be under -5.978 and the highest over 5.978.
        EXPECT_LT(low, c.lo + span * 0.01f);
        EXPECT_GT(high, c.hi - span * 0.01f);
    }
}

TEST(Device, RandomRangeOfOnePointGivesThatPoint)
{
    Device device;
    device.seedRandom(7);
    for (float v : {0.0f, 0.98f, -8.0f}) {
        EXPECT_EQ(device.randomRange(v, v), v);
    }
    // A reversed range is a caller's slip; it gives the lower bound rather than garbage.
    EXPECT_EQ(device.randomRange(2.0f, 1.0f), 2.0f);
}

TEST(Device, SeededDrawsRepeat)
{
    Device a, b;
    a.seedRandom(99);
    b.seedRandom(99);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.randomRange(-1, 1), b.randomRange(-1, 1)) << "draw " << i;
    }
    Device c;
    c.seedRandom(100);
    int same = 0;
    // Device a has already drawn 100 numbers, so its draws 101 to 200 are set against the first
    // 100 of c. Each match adds one, and a few chance matches are tolerated.
    for (int i = 0; i < 100; ++i) same += a.randomRange(-1, 1) == c.randomRange(-1, 1);
    EXPECT_LT(same, 5) << "another seed gives another sequence";
}

TEST(Device, LocalDateComesFromOneReading)
{
    // A reading per field would mix two days when the call straddles midnight.
    Device device;
    int readings = 0;
    const std::vector<LocalDate> clock = {{2023, 12, 31}, {2024, 1, 1}, {2024, 1, 2}};
    // Every call moves to the next date. Three separate readings for year, month and day would
    // give 2023, 1 and 2, a date not in the list. A fourth reading would make at() throw.
    device.setDateSource([&] { return clock.at(static_cast<std::size_t>(readings++)); });

    const LocalDate first = device.localDate();
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(first.year, 2023);
    EXPECT_EQ(first.month, 12);
    EXPECT_EQ(first.day, 31);
    const LocalDate second = device.localDate();
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(second.year, 2024);
    EXPECT_EQ(second.month, 1);
    EXPECT_EQ(second.day, 1);
}

}  // namespace

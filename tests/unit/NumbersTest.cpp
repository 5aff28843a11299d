/*
 * Checks that platform::parseFloat accepts a text only when the whole of it is a number, and that
 * a refusal leaves the caller's value as it was.
 */
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The grammar of std::from_chars, whichever standard library reads it (libc++ 14, the web's,
// has no floating-point from_chars and reads with strtof).
TEST(Numbers, ReadsTheWholeTextAsFromCharsDoes)
{
    struct Case {
        const char* text;
        bool read;
        float value;
    };
    // Plain strtof would take "+1", " 1" and "0x10", and would stop early in "1.5x". "1e99" is
    // well formed but beyond a float, and is refused rather than read as infinity.
    const Case cases[] = {
        {"1.5", true, 1.5f},  {"-0.25", true, -0.25f}, {"1e3", true, 1000.0f}, {"160", true, 160.0f},
        {".5", true, 0.5f},   {"7.", true, 7.0f},      {"", false, 0.0f},      {"+1", false, 0.0f},
        {" 1", false, 0.0f},  {"1 ", false, 0.0f},     {"0x10", false, 0.0f},  {"1.5x", false, 0.0f},
        {"--1", false, 0.0f}, {"1e", false, 0.0f},     {"e5", false, 0.0f},    {"1e99", false, 0.0f},
        {"3,5", false, 0.0f},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a refusal that still wrote a value would show.
        float value = -99.0f;
        EXPECT_EQ(platform::parseFloat(c.text, value), c.read) << "'" << c.text << "'";
        if (c.read) {
            EXPECT_FLOAT_EQ(value, c.value) << "'" << c.text << "'";
        } else {
            EXPECT_EQ(value, -99.0f) << "'" << c.text << "' changed the value";
        }
    }
}

TEST(Numbers, InfinityAndNanAreNumbersForTheCallerToRefuse)
{
    float value = 0.0f;
    ASSERT_TRUE(platform::parseFloat("inf", value));
    EXPECT_TRUE(std::isinf(value));
    // NaN is unequal even to itself, so only isnan can check it.
    ASSERT_TRUE(platform::parseFloat("nan", value));
    EXPECT_TRUE(std::isnan(value));
}

}  // namespace

// The real binary, started as a player's shell or a test script would start it.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::Outcome;

// A display or audio device of the machine must not matter to a headless run.
Outcome runGame(const std::vector<std::string>& args)
{
    // SDL reads these two environment variables to choose its drivers, and its dummy ones open no
    // window and play no sound. The call must stay qualified: an unqualified name would find this
    // one-argument wrapper, not the support function that takes the environment as well.
    return testsupport::runGame(args, {{}, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}});
}

// No scene is named here, so this run covers whichever one the game picks by itself; the next test
// asks for each scene by name.
TEST(CommandLine, HeadlessRunOfSixtyFramesExitsCleanly)
{
    const Outcome run = runGame({"--headless", "--frames", "60"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(CommandLine, HeadlessRunOfEitherSceneExitsCleanly)
{
    // Each scene gets a run of its own, and the check inside does not end the loop, so a failure
    // in MenuScene still leaves GameScene tried and reported.
    for (const char* scene : {"MenuScene", "GameScene"}) {
        SCOPED_TRACE(scene);
        const Outcome run = runGame({"--headless", "--frames", "30", "--scene", scene, "--prefs", ":memory:"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

// The flag is given alone, without --headless or a frame count: asking for help has to end the
// program by itself, with exit code 0.
TEST(CommandLine, HelpListsTheFlags)
{
    const Outcome run = runGame({"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // This list is kept by hand, so a new flag is looked for in the help only once it is added
    // here. Flags such as --menu, --trace and --ads are tried further down but not asked for in
    // this test.
    for (const char* flag : {"--headless", "--frames", "--scene", "--screen", "--lang", "--dpi", "--platform",
                             "--prefs", "--seed", "--date", "--script", "--screenshot", "--gles"}) {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag << " missing from:\n" << run.output;
    }
}

// Every flag that takes a value: values out of range or of the wrong form are refused before
// the first frame, with a line that names the flag and what it allows, and exit code 2.
TEST(CommandLine, EveryFlagRefusesValuesOutsideItsRange)
{
    struct Case {
        // Usually a flag and its value, but a row may hold more when the refusal depends on a
        // combination: frame 11 is too late for a screenshot only because the same row sets
        // --frames to 10, and --autoplay is refused for standing beside --script.
        std::vector<std::string> args;
        const char* mentions;  // the flag named in the message
        const char* allowed;   // a piece of the allowed range in the message
    };
    // Many rows sit just past an edge: 4294967296 is one more than the largest seed taken, 16385
    // one more than the widest screen, and 129 letters one more than an ad unit may have. February
    // 29 is refused for 2023, which is no leap year. In the text with control bytes, a hex escape
    // ends at the first character that is no hex digit, so "\x1broid" is the byte 0x1b followed by
    // "roid"; a following letter from a to f would be swallowed into the escape.
    const Case cases[] = {
        {{"--frames", "-5"}, "--frames", "1 to 2147483647"},
        {{"--frames", "0"}, "--frames", "1 to"},
        {{"--frames", "many"}, "--frames", ""},
        {{"--frames", "99999999999"}, "--frames", ""},
        // A number flag takes decimal digits only, and no empty value: -1 ran for ever, "010" was
        // octal 8, and "0x10", "+5", " 5" and "" were numbers too.
        {{"--frames", "-1"}, "--frames", "decimal digits"},
        {{"--frames", "0x10"}, "--frames", "decimal digits"},
        {{"--frames", "+5"}, "--frames", "decimal digits"},
        {{"--frames", " 5"}, "--frames", "decimal digits"},
        {{"--frames", ""}, "--frames", "decimal digits"},
        {{"--seed", ""}, "--seed", "decimal digits"},
        {{"--seed", "0x10"}, "--seed", "decimal digits"},
        {{"--seed", "+5"}, "--seed", "decimal digits"},
        {{"--screen", "+800x480"}, "--screen", "1 to 16384"},
        {{"--screen", "800x 480"}, "--screen", "1 to 16384"},
        {{"--dpi", "1e2"}, "--dpi", "decimal digits"},
        {{"--dpi", " 160"}, "--dpi", "decimal digits"},
        {{"--dpi", ""}, "--dpi", "decimal digits"},
        {{"--screenshot", "+5:x.png"}, "--screenshot", "FRAME:PATH"},
        {{"--menu", ""}, "--menu", "start or layers"},
        {{"--ads-latency", ""}, "--ads-latency", "0 to 60"},
        {{"--ads-latency", "1e1"}, "--ads-latency", "0 to 60"},
        {{"--ads-latency", "0x1"}, "--ads-latency", "0 to 60"},
        {{"--scene", "Nope"}, "--scene", "MenuScene, GameScene"},
        {{"--seed", "-1"}, "--seed", ""},
        {{"--seed", "4294967296"}, "--seed", ""},
        {{"--lang", ""}, "--lang", "language code"},
        {{"--lang", "en us"}, "--lang", "language code"},
        {{"--lang", std::string(40, 'a')}, "--lang", "up to 32"},
        {{"--screen", "abc"}, "--screen", "1 to 16384"},
        {{"--screen", "1280x"}, "--screen", "WxH"},
        {{"--screen", "0x720"}, "--screen", "1 to 16384"},
        {{"--screen", "800x480junk"}, "--screen", "WxH"},
        {{"--screen", "536870912x480"}, "--screen", "1 to 16384"},
        {{"--screen", "16385x480"}, "--screen", "1 to 16384"},
        {{"--screen", "-800x480"}, "--screen", "1 to 16384"},
        {{"--dpi", "0"}, "--dpi", "10 to 2000"},
        {{"--dpi", "nan"}, "--dpi", "10 to 2000"},
        {{"--dpi", "1e9"}, "--dpi", "10 to 2000"},
        {{"--dpi", "160dpi"}, "--dpi", "10 to 2000"},
        {{"--platform", ""}, "--platform", "1 to 32"},
        {{"--platform", "And\x1broid"}, "--platform", "printable"},
        {{"--prefs", ""}, "--prefs", ":memory:"},
        {{"--date", "2024-13-01"}, "--date", "YYYY-MM-DD"},
        {{"--date", "2025-02-30"}, "--date", "YYYY-MM-DD"},
        {{"--date", "2023-02-29"}, "--date", "YYYY-MM-DD"},
        {{"--date", "12025-01-01"}, "--date", "9999"},
        {{"--date", "2025-1-5"}, "--date", "YYYY-MM-DD"},
        {{"--date", "2025-01-05x"}, "--date", "YYYY-MM-DD"},
        {{"--script", ""}, "--script", "input script"},
        {{"--trace", ""}, "--trace", "file"},
        {{"--screenshot", "x.png"}, "--screenshot", "FRAME:PATH"},
        {{"--screenshot", "0:x.png"}, "--screenshot", "FRAME from 1"},
        {{"--screenshot", "30:"}, "--screenshot", "FRAME:PATH"},
        {{"--frames", "10", "--screenshot", "11:x.png"}, "--screenshot", "1 to 10"},
        {{"--menu", "tiles"}, "--menu", "start or layers"},
        {{"--ads", "sometimes"}, "--ads", "on"},
        {{"--ads-latency", "-1"}, "--ads-latency", "0 to 60"},
        {{"--ads-latency", "61"}, "--ads-latency", "0 to 60"},
        {{"--ads-latency", "nan"}, "--ads-latency", "0 to 60"},
        {{"--ad-app-id", ""}, "--ad-app-id", "1 to 128"},
        {{"--ad-banner-unit", std::string(129, 'u')}, "--ad-banner-unit", "1 to 128"},
        {{"--ad-interstitial-unit", "unit\x01id"}, "--ad-interstitial-unit", "printable"},
        {{"--autoplay", "--script", "play.txt"}, "--autoplay", "--script"},
        {{"--no-such-flag"}, "--no-such-flag", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string line;
        // The joined line only labels failures. The run gets the vector itself, in which a value
        // with a space, such as "800x 480", is still one element.
        for (const std::string& a : args) line += a + " ";
        SCOPED_TRACE(line);
        const Outcome run = runGame(args);
        // Code 2 tells a refusal from a normal end, which gives 0. A wrong code does not stop the
        // row, so its message is still checked below.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.allowed), std::string::npos) << run.output;
        // Only newlines and the bytes 0x20 to 0x7e may appear, so a message that echoed the 0x1b
        // or 0x01 of a refused value would fail, as would a tab. Taking the bytes as unsigned
        // makes 0xe5 print as 229, not as -27 where char is signed.
        for (unsigned char ch : run.output)
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << "raw byte " << int(ch);
    }
}

// The edges of every range are taken.
TEST(CommandLine, EveryFlagTakesTheEdgesOfItsRange)
{
    // These are the partners of the refused rows: 4294967295 is the last seed, and 2024 does have
    // a February 29. They also fix which spellings count: a capital X between width and height,
    // and fractions such as 0.5 and 160.5, though exponents are refused. Each row needs at least
    // two elements, because the loop reads the first two for its label.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "1"},
        {"--seed", "0"},
        {"--seed", "4294967295"},
        {"--lang", "zh-Hant-TW"},
        {"--screen", "1x1"},
        {"--screen", "16384X16384"},
        {"--dpi", "10"},
        {"--dpi", "2000"},
        {"--platform", "iOS"},
        {"--date", "2024-02-29"},
        {"--date", "1900-01-01"},
        {"--date", "9999-12-31"},
        {"--prefs", ":memory:"},
        {"--menu", "layers"},
        {"--ads-latency", "0"},
        {"--ads-latency", "60"},
        {"--ads-latency", "0.5"},
        {"--dpi", "160.5"},
        {"--seed", "007"},
        // Leading zeros are decimal: 010 frames are ten, so frame 10 is within them.
        {"--frames", "010", "--screenshot", "10:unwritten.png"},
    };
    for (const auto& flags : cases) {
        std::vector<std::string> args = {"--headless", "--scene", "GameScene"};
        // Two frames keep the run short. A row about --frames brings its own count and must not
        // get a second one; only the first element is looked at, so such a row has to start with
        // that flag.
        if (flags[0] != "--frames") args.insert(args.end(), {"--frames", "2"});
        args.insert(args.end(), flags.begin(), flags.end());
        SCOPED_TRACE(flags[0] + " " + flags[1]);
        const Outcome run = runGame(args);
        // Exit code 0 shows that the value was accepted and the run ended normally; what the value
        // did to the game is not examined here.
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

}  // namespace

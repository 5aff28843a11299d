// The whole game in a window, from a first start with an empty store: through a menu to an eight-
// ball time trial, played to its outcome, back to the menu and on to the leaderboard. The input
// script drives it and the trace tells what happened, once through each menu front end.
#include "support/AdvertScript.h"
#include "support/GameProcess.h"

#include "platform/device/Random.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::haveDisplay;

fs::path freshFolder(const std::string& name) { return testsupport::freshFolder("journey-" + name); }

// Full-power strokes at varied headings until the match is over, then the outcome window's
// back-to-menu button (the same place in the win and the loss window), and the close button of
// the interstitial that the way back shows (it has long finished loading by then).
std::string matchScript(unsigned seed, int strokes)
{
    platform::Random random(seed);
    std::ostringstream script;
    script << "wait 30\n";
    for (int i = 0; i < strokes; ++i) {
        script << "skipifover\n";
        if (const int passes = random.intIn(0, 120); passes > 0) script << "hold design 470 450 " << passes << "\n";
        script << "click design 620 450\nwaitaim\n";
    }
    script << "resume\nwait 60\nclick design 436 296\nwait 30\nclick " << testsupport::closeButtonAt(800, 480)
           << "\nwait 60\n";
    return script.str();
}

struct Journey {
    const char* menu;
    std::string toMatch;        // from the first frame to the time trial starting
    std::string toLeaderboard;  // back in the menu, to the leaderboard
};

const Journey kJourneys[] = {
    // Start canvas: Start (400, 282); level: Hard (400, 222); mode: Time Trial (400, 202), and
    // back from the game the mode canvas's Leaderboard (400, 382).
    {"start", "wait 20\nclick design 400 282\nwait 20\nclick design 400 222\nwait 20\nclick design 400 202\n",
     "click design 400 382\nwait 30\nquit\n"},
    // Main layer: Start (336, 182) once the buttons rest; type: Hard (260, 280) once grown; mode:
    // Time Trial (400, 212) once slid in; back in the menu Start, Hard, Leaderboard (400, 392),
    // and the by-score button.
    {"layers", "wait 90\nclick design 336 182\nwait 80\nclick design 260 280\nwait 130\nclick design 400 212\n",
     "wait 90\nclick design 336 182\nwait 80\nclick design 260 280\nwait 130\nclick design 400 392\nwait 20\n"
     "click design 535 200\nwait 20\nquit\n"},
};

void PrintTo(const Journey& journey, std::ostream* out) { *out << journey.menu; }

std::vector<std::string> readLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The index of the first line from `from` on holding every piece, or -1.
int findLine(const std::vector<std::string>& lines, std::initializer_list<const char*> pieces, int from = 0)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
        bool all = true;
        for (const char* piece : pieces)
            all = all && lines[static_cast<std::size_t>(i)].find(piece) != std::string::npos;
        if (all) return i;
    }
    return -1;
}

// One test per front end, so that CTest runs the two long journeys side by side.
class MenuJourney : public ::testing::TestWithParam<Journey> {};

TEST_P(MenuJourney, FromAFirstStartThroughATimeTrialToTheLeaderboard)
{
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
    {
        const Journey& journey = GetParam();
        const fs::path dir = freshFolder(journey.menu);
        std::ofstream(dir / "play.txt") << journey.toMatch << matchScript(7, 60) << journey.toLeaderboard;
        const testsupport::Outcome run = testsupport::runGame(
            {"--menu", journey.menu, "--screen", "800x480", "--seed", "3", "--prefs", (dir / "prefs.sqlite").string(),
             "--script", (dir / "play.txt").string(), "--trace", (dir / "trace.jsonl").string(), "--frames", "200000"},
            // Each frame 1/60 s of game time, drawn as fast as it can be: the same match on any
            // machine, under the sanitizers too, instead of one that depends on the frame rate.
            // The screens are what needs the window: every scene's first frame and two frames a
            // second are drawn, not each frame of the balls rolling (which cost 95% of the time).
            {{}, {{"SDL_AUDIODRIVER", "dummy"}, {"SOLOPOOL_FIXED_STEP", "1"}, {"SOLOPOOL_DRAW_EVERY", "30"}}});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> trace = readLines(dir / "trace.jsonl");
        ASSERT_FALSE(trace.empty()) << run.output;

        const int menu = findLine(trace, {"\"scene\"", "MenuScene"});
        const int hidden = findLine(trace, {"\"banner\"", "\"shown\":false"}, menu);
        const int game = findLine(trace, {"\"scene\"", "GameScene"}, menu);
        ASSERT_EQ(menu, 0);
        ASSERT_GE(game, 0) << "the menu never started the match";
        EXPECT_TRUE(hidden >= 0 && hidden < game) << "the banner must be put away before the game scene";
        const int outcome = findLine(trace, {"\"outcome\""}, game);
        ASSERT_GE(outcome, 0) << "the match did not end within the scripted strokes";
        EXPECT_EQ(findLine(trace, {"\"outcome\""}, outcome + 1), -1) << "one outcome per match";
        const int back = findLine(trace, {"\"scene\"", "MenuScene"}, outcome);
        ASSERT_GE(back, 0) << "the outcome window's menu button did not lead back";
        const int advert = findLine(trace, {"\"advert\"", "\"interstitial\"", "\"opened\""}, outcome);
        EXPECT_GE(advert, 0) << "the way back shows the loaded interstitial";
        EXPECT_GE(findLine(trace, {"\"advert\"", "\"interstitial\"", "\"closed\""}, advert), 0);
        EXPECT_GE(findLine(trace, {"\"banner\"", "\"shown\":true"}, back), 0) << "the banner comes back with the menu";

        // The leaderboard lists what the time trial stored: a won one, or nothing after a loss.
        const bool won = trace[static_cast<std::size_t>(outcome)].find("\"won\":true") != std::string::npos;
        const int saved = findLine(trace, {"\"saved\"", "gameData"}, game);
        EXPECT_EQ(saved >= 0, won);
        const std::string rows = won ? "\"rows\":1" : "\"rows\":0";
        EXPECT_GE(findLine(trace, {"\"leaderboard\"", rows.c_str()}, back), 0)
            << "no leaderboard with " << rows << " after the return";
        fs::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, MenuJourney, ::testing::ValuesIn(kJourneys),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.menu); });

}  // namespace

// A whole match played by the real binary, headless, from an input script with real physics.
#include "support/GameProcess.h"

#include "platform/device/Random.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> trace;
};

fs::path scratchDir(const std::string& name) { return testsupport::freshFolder("e2e-" + name); }

// Strokes at varied headings and full power, each waiting until the balls rest. By touch, they
// are played as a phone's player plays them: one finger, no pointer at all, and now and then a
// press on the middle of the power bar.
std::string strokesScript(unsigned seed, int strokes, bool byTouch = false)
{
    platform::Random random(seed);
    // A finger lifts in one frame and comes down again in a later one.
    auto press = [byTouch](const char* at, int frames) {
        if (!byTouch)
            return std::string(frames > 1 ? "hold design " : "click design ") + at +
                   (frames > 1 ? " " + std::to_string(frames) : "") + "\n";
        return std::string("touch down 4 design ") + at + "\nwait " + std::to_string(frames) + "\ntouch up 4 design " +
               at + "\nwait 1\n";
    };
    std::ostringstream script;
    script << "wait 3\n";
    for (int i = 0; i < strokes; ++i) {
        const int passes = random.intIn(0, 900);
        // Right turns by +0.1 degree a pass; holding it up to 900 passes covers a full half turn.
        if (passes > 0) script << press("470 450", passes);
        if (byTouch && i % 3 == 1) script << press("25 240", 2);
        script << press("620 450", 1) << "waitaim\nquitifover\n";
    }
    script << "quit\n";
    return script.str();
}

// Runs a headless match of a game type and mode with its store in `dir`; `driver` is the flags
// that play it (an input script, or the game's own player).
GameRun run(const fs::path& dir, const std::vector<std::string>& driver, int gameType, unsigned seed, int timeTrial = 0)
{
    {
        auto prefs = platform::openPrefs(dir / "prefs.sqlite");
        prefs->setInt("billiard", gameType);
        prefs->setInt("isTime", timeTrial);
    }
    std::vector<std::string> args{"--headless",
                                  "--scene",
                                  "GameScene",
                                  "--seed",
                                  std::to_string(seed),
                                  "--prefs",
                                  (dir / "prefs.sqlite").string(),
                                  "--trace",
                                  (dir / "trace.jsonl").string(),
                                  "--frames",
                                  "400000"};
    args.insert(args.end(), driver.begin(), driver.end());
    const testsupport::Outcome outcome = testsupport::runGame(args);
    GameRun run;
    run.exitCode = outcome.exitCode;
    run.output = outcome.output;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}

GameRun play(const fs::path& dir, const std::string& script, int gameType, unsigned seed)
{
    std::ofstream(dir / "play.txt") << script;
    return run(dir, {"--script", (dir / "play.txt").string()}, gameType, seed);
}

// The lines of one event.
std::vector<std::string> eventsOf(const GameRun& run, const std::string& event)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.trace) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The integer after "field": in a trace line, or -1.
int intField(const std::string& line, const std::string& field)
{
    const std::string key = "\"" + field + "\":";
    const auto at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

int countEvents(const GameRun& run, const std::string& event)
{
    int n = 0;
    for (const std::string& line : run.trace) {
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++n;
    }
    return n;
}

TEST(MatchScript, NineBallMatchPlaysFromBreakToOutcome)
{
    const fs::path dir = scratchDir("nine");
    const GameRun run = play(dir, strokesScript(11, 400), 9, 5);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_NE(run.trace.front().find("\"event\":\"scene\",\"name\":\"GameScene\""), std::string::npos)
        << run.trace.front();

    // Every ball the pockets took was judged, and the match ended with exactly one outcome.
    EXPECT_GT(countEvents(run, "stroke"), 0);
    EXPECT_GT(countEvents(run, "judged"), 0);
    ASSERT_EQ(countEvents(run, "outcome"), 1) << "the match should end within the scripted strokes";
    bool eightJudged = false;
    for (const std::string& line : run.trace) {
        if (line.find("\"event\":\"judged\",\"ball\":8") != std::string::npos) eightJudged = true;
    }
    EXPECT_TRUE(eightJudged) << "a nine-ball match ends only with the 8 ball";
    fs::remove_all(dir);
}

TEST(MatchScript, ABadScriptLineStopsWithItsPlace)
{
    const fs::path dir = scratchDir("bad");
    std::ofstream(dir / "bad.txt") << "wait 2\nclick design 10\n";
    const testsupport::Outcome run = testsupport::runGame({"--headless", "--script", (dir / "bad.txt").string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("bad.txt:2:"), std::string::npos) << run.output;
    fs::remove_all(dir);
}

TEST(MatchScript, AWholeMatchIsPlayedByTouchAlone)
{
    const fs::path dir = scratchDir("touch");
    const GameRun run = play(dir, strokesScript(11, 400, true), 9, 5);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(countEvents(run, "stroke"), 1);
    ASSERT_EQ(countEvents(run, "outcome"), 1) << "the match should end within the scripted touches";
    // Some strokes were played at the power the finger set on the bar (level 11 at design 240).
    bool barPower = false;
    for (const std::string& line : eventsOf(run, "stroke")) barPower = barPower || intField(line, "power") == 11;
    EXPECT_TRUE(barPower) << "no stroke took the power set by touch";
    fs::remove_all(dir);
}

// Every aiming phase begins with the table traced: each ball still on it and its place.
TEST(MatchScript, AimingBeginsWithTheTableTraced)
{
    const fs::path dir = scratchDir("rest");
    const GameRun run = play(dir, strokesScript(4, 3), 9, 2);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> rests = eventsOf(run, "rest");
    ASSERT_EQ(rests.size(), eventsOf(run, "aiming").size() + 1) << "one for the rack, one for each new aiming phase";
    int balls = 0;
    for (std::size_t at = 0; (at = rests.front().find("\"ball\":", at)) != std::string::npos; ++at) ++balls;
    EXPECT_EQ(balls, 10) << rests.front();
    EXPECT_NE(rests.front().find("{\"ball\":0,\"x\":0,\"z\":-8}"), std::string::npos) << rests.front();
    fs::remove_all(dir);
}

// A seed racks the balls in one order on every platform: the rack's trace lists them, the cue
// ball first, in the order the shuffle over the seed's numbers gives (worked out by hand from the
// generator's fixed output, so a standard library's own distributions cannot creep back in).
TEST(MatchScript, ASeedRacksTheSameBallsEverywhere)
{
    struct Case {
        int gameType;
        unsigned seed;
        std::vector<int> balls;
    };
    const Case cases[] = {
        {8, 4, {0, 15, 13, 7, 2, 8, 14, 11, 9, 6, 10, 4, 1, 3, 12, 5}},
        {9, 4, {0, 9, 7, 4, 1, 8, 6, 5, 3, 2}},
        {8, 42, {0, 6, 13, 15, 2, 8, 11, 10, 7, 9, 1, 5, 3, 4, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game type " << c.gameType << ", seed " << c.seed);
        const fs::path dir = scratchDir("rack");
        const GameRun run = play(dir, "wait 3\nquit\n", c.gameType, c.seed);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> rests = eventsOf(run, "rest");
        ASSERT_FALSE(rests.empty());
        std::vector<int> balls;
        for (std::size_t at = 0; (at = rests.front().find("\"ball\":", at)) != std::string::npos; ++at) {
            balls.push_back(std::atoi(rests.front().c_str() + at + 7));
        }
        EXPECT_EQ(balls, c.balls) << rests.front();
        fs::remove_all(dir);
    }
}

// The game's own player wins a nine-ball time trial through the real binary: one outcome, one
// stored record, its score the whole seconds left. Which seed is incidental, but a change to the
// table's collision shapes plays every seeded match differently: with the cushions as boxes the
// player wins seeds 2 to 9 and loses seed 1 (it pockets the eight before the last ball).
TEST(AutoPlay, WinsASeededNineBallTimeTrial)
{
    const fs::path dir = scratchDir("autotrial");
    const GameRun game = run(dir, {"--autoplay"}, 9, 2, 1);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    const std::vector<std::string> outcomes = eventsOf(game, "outcome");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NE(outcomes[0].find("\"won\":true"), std::string::npos) << outcomes[0];
    ASSERT_EQ(countEvents(game, "saved"), 1);
    const int secondsLeft = intField(outcomes[0], "showTime");
    EXPECT_GT(secondsLeft, 0);
    EXPECT_LT(secondsLeft, 720);

    auto prefs = platform::openPrefs(dir / "prefs.sqlite");
    const std::string stored = prefs->getString("gameDataBasic") + prefs->getString("gameData");
    ASSERT_EQ(std::count(stored.begin(), stored.end(), ','), 1) << "exactly one record: " << stored;
    EXPECT_EQ(stored.substr(stored.find(',') + 1), std::to_string(secondsLeft)) << stored;
    EXPECT_GT(countEvents(game, "stroke"), 1);
    fs::remove_all(dir);
}

TEST(AutoPlay, PlaysASeededEightBallPracticeToItsOutcome)
{
    const fs::path dir = scratchDir("autoeight");
    const GameRun game = run(dir, {"--autoplay"}, 8, 6, 0);
    ASSERT_EQ(game.exitCode, 0) << game.output;
    ASSERT_EQ(countEvents(game, "outcome"), 1);
    EXPECT_EQ(countEvents(game, "saved"), 0) << "practice keeps no record";
    EXPECT_GT(countEvents(game, "stroke"), 1);
    // Played as a person plays: every stroke the power bar's, every heading the drags'.
    for (const std::string& line : eventsOf(game, "stroke")) EXPECT_GE(intField(line, "power"), 1) << line;
    fs::remove_all(dir);
}

TEST(AutoPlay, AndAScriptCannotBothDriveTheGame)
{
    const testsupport::Outcome both = testsupport::runGame({"--headless", "--autoplay", "--script", "x.txt"});
    EXPECT_EQ(both.exitCode, 2) << both.output;
    EXPECT_NE(both.output.find("--autoplay"), std::string::npos) << both.output;
}

}  // namespace

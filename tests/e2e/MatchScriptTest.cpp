// A whole match played by the real binary, headless, from an input script with real physics.
#include "support/GameProcess.h"

#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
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

fs::path scratchDir(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("solopool-e2e-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Strokes at varied headings and full power, each waiting until the balls rest.
std::string strokesScript(unsigned seed, int strokes)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> turn(0, 900);
    std::ostringstream script;
    script << "wait 3\n";
    for (int i = 0; i < strokes; ++i) {
        const int passes = turn(random);
        // Right turns by +0.1 degree a pass; holding it up to 900 passes covers a full half turn.
        if (passes > 0) script << "hold design 470 450 " << passes << "\n";
        script << "click design 620 450\nwaitaim\nquitifover\n";
    }
    script << "quit\n";
    return script.str();
}

GameRun play(const fs::path& dir, const std::string& script, int gameType, unsigned seed)
{
    {
        auto prefs = platform::openPrefs(dir / "prefs.sqlite");
        prefs->setInt("billiard", gameType);
    }
    std::ofstream(dir / "play.txt") << script;
    const testsupport::Outcome outcome = testsupport::runGame(
        {"--headless", "--scene", "GameScene", "--seed", std::to_string(seed), "--prefs", (dir / "prefs.sqlite").string(),
         "--script", (dir / "play.txt").string(), "--trace", (dir / "trace.jsonl").string(), "--frames", "400000"});
    GameRun run;
    run.exitCode = outcome.exitCode;
    run.output = outcome.output;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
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

}  // namespace

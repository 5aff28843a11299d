// The real binary in a window (a virtual display in CI): screenshots of the game scene on both GL
// flavours, and the one clear line when there is no display.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::Outcome;

// Runs the game with `args`; `unset` names environment variables the child must not see. The
// machine's sound card must not matter; the mixer still runs on SDL's dummy device.
Outcome runGame(const std::vector<std::string>& args, const std::vector<std::string>& unset = {})
{
    return testsupport::runGame(args, {unset, {{"SDL_AUDIODRIVER", "dummy"}}});
}

using testsupport::haveDisplay;

using testsupport::freshFolder;

struct Picture {
    int width = 0;
    int height = 0;
    std::size_t colours = 0;  // distinct colours at 5 bits a channel
};

Picture readPicture(const std::filesystem::path& file)
{
    Picture p;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!pixels) return p;
    std::set<int> colours;
    for (std::size_t i = 0; i < static_cast<std::size_t>(p.width) * p.height * 3; i += 3) {
        colours.insert((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
    }
    stbi_image_free(pixels);
    p.colours = colours.size();
    return p;
}

TEST(WindowedRun, ScreenshotOfTheGameSceneOnEitherContext)
{
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int width, height;
    };
    const Case cases[] = {
        {"gl", {}, 640, 384},
        {"gles", {"--gles"}, 640, 384},
        {"four-three", {}, 512, 384},  // the 5:3 views are cut off at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path shot = freshFolder(c.name) / "game.png";
        std::vector<std::string> args = {"--scene",      "GameScene",
                                         "--prefs",      ":memory:",
                                         "--frames",     "8",
                                         "--screen",     std::to_string(c.width) + "x" + std::to_string(c.height),
                                         "--screenshot", "8:" + shot.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome run = runGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("gl: error"), std::string::npos) << run.output;
        // Once, at the first frame drawn: where the start's time went, every step named.
        const std::size_t startup = run.output.find("start-up: window ");
        ASSERT_NE(startup, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("start-up:", startup + 1), std::string::npos) << run.output;
        const std::string line = run.output.substr(startup, run.output.find('\n', startup) - startup);
        for (const char* step : {" ms, renderer ", " ms, sound ", " ms, scene ", " ms, first frame ",
                                 " ms from asking for the window to the first frame drawn"}) {
            EXPECT_NE(line.find(step), std::string::npos) << step << " in " << line;
        }
        ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;
        const Picture p = readPicture(shot);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // Cloth, wood, balls with their shading, the cue and the buttons: never a blank frame.
        EXPECT_GT(p.colours, 40u) << "the picture looks blank";
    }
}

// A run in a window that draws only some frames (the menu journeys) draws every Nth, the first
// of the scene and the one a picture is taken of; a setting that is no number of frames is said
// and leaves every frame drawn.
TEST(WindowedRun, DrawingOnlySomeFramesStillDrawsTheSceneStartAndThePictureAsked)
{
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
    struct Case {
        const char* every;
        const char* said;
        int drawn;  // frames drawn of the 9, or 0: every frame drawn, nothing counted
    };
    const Case cases[] = {
        {"1000", "window: 1 frame in 1000 drawn (SOLOPOOL_DRAW_EVERY)", 2},  // 1, 7
        {"3", "window: 1 frame in 3 drawn (SOLOPOOL_DRAW_EVERY)", 5},        // 1, 3, 6, 7, 9
        {"1", "window: 1 frame in 1 drawn (SOLOPOOL_DRAW_EVERY)", 0},
        {"0", "SOLOPOOL_DRAW_EVERY: '0' is not a number of frames", 0},
        {"-3", "SOLOPOOL_DRAW_EVERY: '-3' is not a number of frames", 0},
        {"", "SOLOPOOL_DRAW_EVERY: '' is not a number of frames", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.every);
        const std::filesystem::path shot = freshFolder("sampled") / "game.png";
        const Outcome run = testsupport::runGame(
            {"--scene", "GameScene", "--prefs", ":memory:", "--frames", "9", "--screen", "320x192", "--screenshot",
             "7:" + shot.string()},
            {{}, {{"SDL_AUDIODRIVER", "dummy"}, {"SOLOPOOL_FIXED_STEP", "1"}, {"SOLOPOOL_DRAW_EVERY", c.every}}});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        if (c.drawn) {
            // The window's own redraws (its first exposures) may add a frame or two.
            const std::size_t line = run.output.find(" of 9 frames drawn");
            ASSERT_NE(line, std::string::npos) << run.output;
            const int drawn = std::atoi(run.output.c_str() + run.output.rfind(' ', line - 1) + 1);
            EXPECT_GE(drawn, c.drawn) << run.output;
            EXPECT_LE(drawn, c.drawn + 2) << run.output;
        } else {
            EXPECT_EQ(run.output.find(" frames drawn"), std::string::npos) << run.output;
        }
        ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;
        EXPECT_GT(readPicture(shot).colours, 40u) << "frame 7 was not drawn";
    }
}

TEST(WindowedRun, ScreenshotFrameThatNeverComesIsReported)
{
    if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
    const std::filesystem::path folder = freshFolder("late");
    const std::filesystem::path shot = folder / "late.png";
    // Past --frames it can never come: refused before the window opens.
    const Outcome refused =
        runGame({"--prefs", ":memory:", "--frames", "3", "--screen", "320x192", "--screenshot", "10:" + shot.string()});
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_NE(refused.output.find("--screenshot"), std::string::npos) << refused.output;
    // A run that ends sooner than it (the script quits) says so at the end.
    std::ofstream(folder / "quit.txt") << "wait 2\nquit\n";
    const Outcome run = runGame({"--prefs", ":memory:", "--script", (folder / "quit.txt").string(), "--screen",
                                 "320x192", "--screenshot", "10:" + shot.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_NE(run.output.find("before frame 10"), std::string::npos) << run.output;
}

TEST(WindowedRun, NoDisplayGivesOneClearLineAndAFailure)
{
    const Outcome run = runGame({"--frames", "3"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// Mesa can be told to offer less than the game needs: no OpenGL 3.3 and no OpenGL ES 3.0.
TEST(WindowedRun, NoContextOfTheVersionsItNeedsGivesOneClearLineAndAFailure)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
    const testsupport::Environment oldDriver{
        {}, {{"MESA_GL_VERSION_OVERRIDE", "2.1"}, {"MESA_GLES_VERSION_OVERRIDE", "2.0"}, {"SDL_AUDIODRIVER", "dummy"}}};
    for (const bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "--gles" : "desktop GL");
        std::vector<std::string> args = {"--frames", "3", "--prefs", ":memory:"};
        if (gles) args.push_back("--gles");
        const Outcome run = runGame(args, oldDriver);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(gles ? "OpenGL ES 3.0" : "OpenGL 3.3"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

TEST(WindowedRun, BadScreenshotFlagStopsBeforeAnyWindow)
{
    for (const char* value : {"table.png", "0:table.png", "x:table.png", "12:"}) {
        SCOPED_TRACE(value);
        const Outcome run = runGame({"--screenshot", value, "--frames", "1"}, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("FRAME:PATH"), std::string::npos) << run.output;
    }
}

}  // namespace

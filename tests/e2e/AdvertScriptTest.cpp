// Adverts in the real binary, driven by an input script: a stroke, the settings menu, reload,
// the interstitial and its close button, and play going on; the same with adverts switched off;
// and, in a window, pictures of the banner strip and of the interstitial over the game.
#include "support/AdvertScript.h"
#include "support/GameProcess.h"

#include "platform/ads/SimulatedAds.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::ads::SimulatedAds;

// The "ads-" prefix marks these tests' folders apart from those that other callers of
// testsupport::freshFolder ask for.
fs::path freshFolder(const std::string& name) { return testsupport::freshFolder("ads-" + name); }

// A file that cannot be opened gives an empty string rather than an error. A run that wrote no
// trace therefore shows up as a missing event in the checks, not as a crash here.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings button, then the reload button of the settings menu, in design units. On screens
// narrower than 5:3 the HUD's right-hand controls move in by what the screen cuts off each side.
std::string openSettings(int width = 1280, int height = 720)
{
    // The settings button keeps 70 units from the screen's right edge, on every shape.
    const float visible = static_cast<float>(width) * 480.0f / static_cast<float>(height);
    // The design space is 480 units high and centred on x 400, so half the visible width from
    // there is the screen's right edge. At 1280x720 the visible width is 853.3 and x comes to 771;
    // at 960x720 it is 640 and x is 665. The cast drops the fraction.
    const int x = static_cast<int>(400.0f + visible * 0.5f - 55.0f);
    return "click design " + std::to_string(x) + " 25\nwait 2\n";
}
// Goes straight after openSettings(), whose wait gives the menu time to come up. Unlike the
// settings button, this position is the same for both screen shapes tested here.
constexpr const char* kReload = "click design 366 246\n";

// The trace keeps the order of the file, so comparing two indices tells which event came first.
struct GameRun {
    testsupport::Outcome outcome;
    std::vector<std::string> trace;  // one event a line
};

// Both the script and the trace live in `dir`, so two runs sharing a folder would overwrite each
// other's files. The screen is fixed at 1280x720, and scripts given to this function must compute
// their click positions for that size.
GameRun play(const fs::path& dir, const std::string& script, std::vector<std::string> extra)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // script is complete on disk before the game starts and reads it.
    std::ofstream(dir / "play.txt") << script;
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "GameScene",
                                     "--seed",
                                     "5",
                                     "--prefs",
                                     ":memory:",
                                     "--screen",
                                     "1280x720",
                                     "--ads-latency",
                                     "0.2",
                                     "--script",
                                     (dir / "play.txt").string(),
                                     "--trace",
                                     (dir / "trace.jsonl").string(),
                                     "--frames",
                                     "20000"};
    // The caller's flags go after the common ones, as "--ads off" does in the switched-off test.
    args.insert(args.end(), extra.begin(), extra.end());
    GameRun run;
    run.outcome = testsupport::runGame(args, {{}, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}});
    std::istringstream lines(readFile(dir / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) run.trace.push_back(line);
    return run;
}

// Index of the first trace line at or after `from` that has every piece, or -1.
int findEvent(const GameRun& run, std::initializer_list<const char*> pieces, int from = 0)
{
    // The pieces are plain substrings, in no set order, and must be on the same line. The search
    // includes line `from` itself. Callers check that an index is not -1 before passing it on as
    // `from`, since a negative start would index outside the trace.
    for (int i = from; i < static_cast<int>(run.trace.size()); ++i) {
        bool all = true;
        for (const char* piece : pieces)
            all = all && run.trace[static_cast<std::size_t>(i)].find(piece) != std::string::npos;
        if (all) return i;
    }
    return -1;
}

// Both the adverts-on and the adverts-off test run this text. The first stroke is turned away from
// straight so that a later stroke with heading 0 can only come from the new match. With adverts
// off, the click on the close button simply finds no interstitial there.
std::string strokeReloadAndPlayOn()
{
    // The close button is clicked in screen pixels, without the word "design", so the size given
    // to closeButtonAt has to match the --screen that play() passes.
    std::ostringstream script;
    // A stroke 3 degrees to the right, until the balls rest; a new match aims straight again.
    script << "wait 3\nhold design 470 450 30\nclick design 620 450\nwaitaim\n"
           << openSettings() << kReload << "wait 20\n"  // the interstitial is up
           << "click " << testsupport::closeButtonAt(1280, 720) << "\n"
           << "wait 3\nclick design 620 450\nwaitaim\nquit\n";  // and the new match plays
    return script.str();
}

TEST(AdvertScript, StrokeReloadInterstitialCloseAndPlayOn)
{
    const fs::path dir = freshFolder("on");
    const GameRun run = play(dir, strokeReloadAndPlayOn(), {});
    ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.output;
    const int firstStroke = findEvent(run, {"\"stroke\""});
    const int opened = findEvent(run, {"\"advert\"", "\"interstitial\"", "opened"});
    const int closed = findEvent(run, {"\"advert\"", "\"interstitial\"", "closed"});
    ASSERT_GE(firstStroke, 0) << readFile(dir / "trace.jsonl");
    // This also catches a missing event: firstStroke is at least 0 by now, so an `opened` of -1
    // fails. The same holds for `closed` on the next check.
    ASSERT_GT(opened, firstStroke) << "the reload showed the loaded interstitial";
    ASSERT_GT(closed, opened) << "the close button closed it";
    EXPECT_NE(run.trace[static_cast<std::size_t>(firstStroke)].find("\"heading\":3"), std::string::npos)
        << run.trace[static_cast<std::size_t>(firstStroke)];
    // Starting from the close event leaves out whatever was struck before the advert.
    const int next = findEvent(run, {"\"stroke\"", "\"heading\":0"}, closed);
    EXPECT_GT(next, closed) << "play went on after the advert, in a new match\n" << readFile(dir / "trace.jsonl");
    for (const char* line :
         {"admob inited -------------", "HandleAdOpened event received", "HandleAdClosed event received"}) {
        EXPECT_NE(run.outcome.output.find(line), std::string::npos) << line << "\n" << run.outcome.output;
    }
    EXPECT_EQ(run.outcome.output.find("HandleFailedToReceiveAd"), std::string::npos) << run.outcome.output;
}

TEST(AdvertScript, SwitchedOffTheSameScriptRunsWithNoAdvert)
{
    const fs::path dir = freshFolder("off");
    const GameRun run = play(dir, strokeReloadAndPlayOn(), {"--ads", "off"});
    ASSERT_EQ(run.outcome.exitCode, 0) << run.outcome.output;
    // Searches the whole trace, as no kind of advert may open in this run.
    EXPECT_EQ(findEvent(run, {"\"advert\"", "opened"}), -1) << "no advert with adverts off";
    const int firstStroke = findEvent(run, {"\"stroke\""});
    ASSERT_GE(firstStroke, 0);
    // The search starts on the first stroke's own line, so a first stroke that already had heading
    // 0 would be found again and fail the strict comparison. Only a later stroke passes.
    EXPECT_GT(findEvent(run, {"\"stroke\"", "\"heading\":0"}, firstStroke), firstStroke)
        << "the new match plays at once\n"
        << readFile(dir / "trace.jsonl");
    EXPECT_EQ(run.outcome.output.find("HandleAdOpened"), std::string::npos);
    // The failed loads are logged, as any failure of the SDK is.
    EXPECT_NE(run.outcome.output.find("HandleFailedToReceiveAd event received with message: adverts are switched off"),
              std::string::npos)
        << run.outcome.output;
}

TEST(AdvertScript, FlagsOverrideTheProductsIdentifiers)
{
    struct Case {
        std::vector<std::string> flags;
        int exitCode;
        const char* said;  // what the run says, or null for a run with no failure at all
    };
    // The last identifier is 129 characters, one more than the 128 that the message allows.
    // Refused flags must end the run with exit code 2 and say why.
    const Case cases[] = {
        {{}, 0, nullptr},  // assets/ads.ini gives all three
        {{"--ad-banner-unit", "ca-app-pub-0000000000000000/0000000000"}, 0, nullptr},
        // An empty identifier is no identifier: refused before the game starts.
        {{"--ad-banner-unit", ""}, 2, "--ad-banner-unit: '' is not allowed"},
        {{"--ad-app-id", ""}, 2, "--ad-app-id: '' is not allowed"},
        {{"--ad-interstitial-unit", std::string(129, 'x')}, 2, "1 to 128 printable characters"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "40", "--ads-latency", "0.1"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const testsupport::Outcome run = testsupport::runGame(args, {{}, {{"SDL_AUDIODRIVER", "dummy"}}});
        SCOPED_TRACE(run.output);
        ASSERT_EQ(run.exitCode, c.exitCode);
        if (c.said) {
            EXPECT_NE(run.output.find(c.said), std::string::npos);
        } else {
            // Exit code 0 is not enough, since a failed advert load is only logged and the run
            // goes on. The output must be free of the failure line too.
            EXPECT_EQ(run.output.find("HandleFailedToReceiveAd"), std::string::npos);
            EXPECT_EQ(run.output.find("ads.ini"), std::string::npos) << "the file was found and read";
        }
    }
}

// Three bytes a pixel, rows from the top with no padding. A default Picture has width 0 and no
// pixels, and at() does no range check, so tests assert the width before they sample.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 at(int x, int y) const  // y down
    {
        // The index is widened before multiplying, so the sum is not done in int. In a picture
        // 1280 wide, pixel (2, 1) starts at (1280 + 2) * 3 = 3846.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture load(const fs::path& file)
{
    Picture p;
    int channels = 0;
    // The final 3 makes stb_image convert to RGB whatever the file holds, which is the layout at()
    // relies on; `channels` only receives the file's own count.
    stbi_uc* pixels = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!pixels) return p;
    // The pixels are copied out, so stb's buffer can be freed here and the Picture owns its data.
    p.rgb.assign(pixels, pixels + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(pixels);
    return p;
}

// Compares channel by channel, with the limit included: for a wanted green of 204, 180 still
// passes and 179 does not.
bool near(glm::ivec3 got, glm::ivec3 want, int tolerance = 24)
{
    return std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance &&
           std::abs(got.z - want.z) <= tolerance;
}

TEST(AdvertPictures, BannerInTheMenuAndInterstitialOverTheGameAtSixteenNineAndFourThree)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no DISPLAY: the window tests need a display (scripts/test.sh starts Xvfb)";
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case c : {Case{"16x9", 1280, 720}, Case{"4x3", 960, 720}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshFolder(std::string("pictures-") + c.name);
        const std::string screen = std::to_string(c.width) + "x" + std::to_string(c.height);
        const glm::vec2 size(static_cast<float>(c.width), static_cast<float>(c.height));
        const testsupport::Environment env{{}, {{"SDL_AUDIODRIVER", "dummy"}}};

        const fs::path menuShot = dir / "menu-banner.png";
        // There is no --headless here, unlike in play(): the run draws in a real window, which is
        // why the test needs a display.
        const auto menu = testsupport::runGame({"--prefs", ":memory:", "--screen", screen, "--ads-latency", "0.2",
                                                "--frames", "40", "--screenshot", "36:" + menuShot.string()},
                                               env);
        ASSERT_EQ(menu.exitCode, 0) << menu.output;
        const Picture m = load(menuShot);
        ASSERT_EQ(m.width, c.width);
        // The expected place comes from the simulated adverts' own layout function, so a changed
        // strip height moves the sample points along with it. The colours are written out here and
        // have to be changed by hand.
        const platform::ads::AdRect strip =
            SimulatedAds::bannerRect(size, platform::ads::AdSize::FullWidth, platform::ads::AdPosition::Bottom);
        // The yellow rule along the strip's top edge, across the whole width.
        const int rule = static_cast<int>(strip.y) + 1;
        // Two pixels in from either side and the middle: a strip that stopped short of the
        // screen's edges would fail.
        for (int x : {2, c.width / 2, c.width - 3}) {
            EXPECT_TRUE(near(m.at(x, rule), {255, 204, 26})) << "rule at x " << x;
        }
        EXPECT_TRUE(near(m.at(c.width - 10, c.height - 4), {26, 26, 31})) << "the strip's dark ground";

        std::ofstream(dir / "reload.txt") << "wait 20\n"
                                          << openSettings(c.width, c.height) << kReload << "wait 40\nquit\n";
        const fs::path adShot = dir / "interstitial.png";
        // The script's waits add up to 22 before the reload click, and 40 more follow it, so a
        // picture at 50 falls inside that last wait, with the advert still up. Changing the waits
        // means checking this number again.
        const auto ad = testsupport::runGame(
            {"--scene", "GameScene", "--prefs", ":memory:", "--screen", screen, "--ads-latency", "0.2", "--script",
             (dir / "reload.txt").string(), "--trace", (dir / "trace.jsonl").string(), "--frames", "200",
             "--screenshot", "50:" + adShot.string()},
            env);
        ASSERT_EQ(ad.exitCode, 0) << ad.output;
        // Checked before the pixels, so that an advert which did not open is reported as that and
        // not as a wrong colour.
        ASSERT_NE(readFile(dir / "trace.jsonl").find("opened"), std::string::npos) << ad.output;
        const Picture a = load(adShot);
        ASSERT_EQ(a.width, c.width);
        // A twentieth of the height above the centre: y 324 on a screen 720 high.
        EXPECT_TRUE(near(a.at(c.width / 2, c.height / 2 - c.height / 20), {245, 242, 232})) << "the advert's card";
        const platform::ads::AdRect close = SimulatedAds::closeButton(size);
        // One pixel in from the button's left side, at half its height, to land on the edge line
        // and not on what the button encloses.
        EXPECT_TRUE(
            near(a.at(static_cast<int>(close.x) + 1, static_cast<int>(close.y + close.height / 2)), {255, 255, 255}))
            << "the close button's white edge";
        // Outside the card the game is curtained off.
        const glm::ivec3 corner = a.at(4, c.height - 4);
        // The limit is on the sum of the three channels, an average below 30 each, so the darkened
        // game may keep some colour of its own.
        EXPECT_LT(corner.x + corner.y + corner.z, 90) << "the curtain";
    }
}

}  // namespace

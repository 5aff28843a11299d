// solopool_soak: thousands of strokes of the real game scene, headless, in one process, with a
// match reloaded whenever one ends. The strokes are the game's own player's (--autoplay: it aims
// at a ball and a pocket and plays through the pointer), or those of a seeded input script of
// strokes turned any way at any power. Reports what must hold over a long session: no ball
// leaves the table, balls never sink into each other, every stroke comes to rest, no aiming
// phase waits for ever, and memory stays flat.
//   solopool_soak [STROKES] [SEED] [autoplay|script]   one summary line; exit 1 if a limit is broken
#include "app/AutoPlay.h"
#include "hud/UI.h"
#include "match/Match.h"
#include "match/TableLayout.h"
#include "scenes/Scenes.h"
#include "shot/GameLayer.h"

#include "foundation/ConstOfMenu.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/device/Random.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/resources/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB before it is reused,
// so the resident size grows with every allocation and says nothing of what is still held: the
// sanitizer's own leak check covers that build, and the memory limit is not applied there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRssMeansLiveMemory = false;
#else
constexpr bool kRssMeansLiveMemory = true;
#endif

constexpr float kBallRadius = 0.5f;
constexpr int kMaxStrokeFrames = 60 * 120;  // two minutes of game time for balls to stop
constexpr int kMaxAimFrames = 60 * 60;      // a minute of aiming with no stroke: the player is stuck

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Strokes of every kind: turned a little or a lot either way, at any power (the script turns
// the aim with the Left and Right buttons and strikes with Go; the power is its own column).
std::string strokeScript(int strokes, platform::Random& random, std::vector<int>& powers)
{
    std::string text;
    for (int i = 0; i < strokes; ++i) {
        const int frames = random.intIn(0, 200);
        if (frames > 0)
            text += "hold design " + std::string(random.intIn(0, 1) ? "470" : "330") + " 450 " +
                    std::to_string(frames) + "\n";
        text += "click design 620 450\nwaitaim 7200\n";
        powers.push_back(random.intIn(1, 22));
    }
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const int strokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    const std::string playerName = argc > 3 ? argv[3] : "autoplay";
    if (playerName != "autoplay" && playerName != "script") {
        std::fprintf(stderr, "the player is autoplay or script, not %s\n", playerName.c_str());
        return 2;
    }
    const bool scripted = playerName == "script";

    platform::Backends backends;
    backends.prefs = std::make_unique<platform::MemoryPrefs>();
    backends.resources = std::make_unique<platform::Resources>(platform::assetFolders(platform::runningExecutable()));
    // No adverts: an interstitial on each reload would wait for a close that nobody presses.
    platform::ads::SimulatedAdsSettings ads;
    ads.mode = platform::ads::SimulatedAdsSettings::Mode::Off;
    backends.ads = std::make_unique<platform::ads::SimulatedAds>(std::move(ads));
    platform::Engine engine(std::move(backends));
    engine.device().screenWidth = 800;
    engine.device().screenHeight = 480;
    engine.device().seedRandom(seed);
    pool::registerScenes(engine);

    // The script sets each stroke's power itself (its column of powers); the game's own player
    // presses the power bar.
    std::vector<int> powers;
    platform::ScriptInput* script = nullptr;
    if (scripted) {
        platform::Random random(seed);
        std::string error;
        auto commands = platform::ScriptInput::parse(strokeScript(strokes, random, powers), "soak", error);
        if (!commands) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        platform::ScriptInput::Hooks hooks;
        hooks.designToPixels = [&engine](glm::vec2 design) {
            const glm::vec4 gui = pool::ConstOfMenu::getMatrix(engine.device()) * glm::vec4(design, 0.0f, 1.0f);
            return glm::vec2(gui.x, static_cast<float>(engine.device().screenHeight) - gui.y);
        };
        hooks.aiming = [&engine] { return pool::Match::of(engine).TOTAL_FLAG(); };
        hooks.over = [] {
            const pool::UI* hud = pool::UI::control.get();
            return hud && hud->openWindow() != pool::UI::Window::None;
        };
        auto source = std::make_unique<platform::ScriptInput>(std::move(*commands), std::move(hooks));
        script = source.get();
        engine.input().setSource(std::move(source));
    } else {
        engine.input().setSource(std::make_unique<pool::AutoPlay>(engine, seed, false));
    }
    engine.loadScene("GameScene");

    int played = 0, matches = 1, escaped = 0, longestStroke = 0, strokeFrames = 0, unfinished = 0, aimFrames = 0;
    bool stuck = false;
    float largestOverlap = 0.0f;
    long rssStart = 0, rssAfter100 = 0;
    bool rolling = false;
    while ((!script || !script->finished() || rolling) && played < strokes && !stuck) {
        if (scripted && pool::Match::of(engine).TOTAL_FLAG() && !rolling) {
            pool::Match::of(engine).restBars = powers[static_cast<std::size_t>(played)];
        }
        engine.runFrame();
        if (rssStart == 0) rssStart = residentKb();
        const bool aiming = pool::Match::of(engine).TOTAL_FLAG();
        if (!aiming && !rolling) {
            rolling = true;
            strokeFrames = 0;
        }
        if (rolling && ++strokeFrames > kMaxStrokeFrames) ++unfinished, rolling = false;
        aimFrames = rolling ? 0 : aimFrames + 1;
        if (aimFrames > kMaxAimFrames) stuck = true;
        if (aiming && rolling) {
            rolling = false;
            longestStroke = std::max(longestStroke, strokeFrames);
            if (++played == 100) rssAfter100 = residentKb();
        }
        // Every ball still in play: on the table (or falling into a pocket), never inside another.
        std::vector<glm::vec3> onBed;
        for (int i = 0; i < pool::Match::of(engine).BallGroup_TOTAL.Count(); ++i) {
            const platform::GameObject* ball = pool::Match::of(engine).BallGroup_TOTAL[i];
            if (!ball || !ball->activeInHierarchy()) continue;
            const glm::vec3 p = ball->transform().position();
            if (std::abs(p.x) > 7.5f || std::abs(p.z) > 13.7f || p.y > 4.0f || p.y < -6.0f) ++escaped;
            if (pool::TableLayout::onBed(p) && p.y > 0.5f) onBed.push_back(p);
        }
        for (std::size_t a = 0; a < onBed.size(); ++a) {
            for (std::size_t b = a + 1; b < onBed.size(); ++b) {
                largestOverlap = std::max(largestOverlap, 2.0f * kBallRadius - glm::distance(onBed[a], onBed[b]));
            }
        }
        // A match that ended is played again, as the player's reload button does; the stroke
        // that ended it counts as one that came to rest.
        pool::UI* hud = pool::UI::control.get();
        if (hud && hud->openWindow() != pool::UI::Window::None) {
            if (rolling) {
                rolling = false;
                longestStroke = std::max(longestStroke, strokeFrames);
                if (++played == 100) rssAfter100 = residentKb();
            }
            ++matches;
            aimFrames = 0;
            hud->reloadGame();
            engine.runFrame();
        }
    }
    const long rssEnd = residentKb();
    const long growth = rssEnd - (rssAfter100 ? rssAfter100 : rssStart);
    std::printf(
        "player %s  strokes %d  matches %d  escaped %d  largest overlap %.4f  longest stroke %d frames (%.1f s)"
        "  unfinished %d%s  RSS start %ld KB  after 100 strokes %ld KB  end %ld KB  growth %ld KB\n",
        playerName.c_str(), played, matches, escaped, std::max(0.0f, largestOverlap), longestStroke,
        longestStroke / 60.0f, unfinished, stuck ? "  STUCK aiming" : "", rssStart, rssAfter100, rssEnd, growth);
    const bool ok = played == strokes && !stuck && escaped == 0 && largestOverlap <= 0.05f && unfinished == 0 &&
                    (played < 200 || !kRssMeansLiveMemory || growth <= 1024);
    return ok ? 0 : 1;
}

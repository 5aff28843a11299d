#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace pool {

std::optional<int> parseOptions(int argc, char** argv, Options& o)
{
    CLI::App cli{"Solo Pool: a single-player pool game"};
    cli.add_flag("--headless", o.headless, "run without a window or audio device, 1/60 s per frame");
    cli.add_flag("--gles", o.gles, "render on an OpenGL ES 3.0 context");
    cli.add_flag("--fullscreen", o.fullscreen, "open the window fullscreen");
    cli.add_option("--frames", o.frames, "stop after this many frames");
    cli.add_option("--scene", o.scene, "the first scene (MenuScene or GameScene)");
    unsigned seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "fix the random generator (tests)");
    std::string lang, platform, prefs, date, script, trace, screen;
    auto* langOption = cli.add_option("--lang", lang, "system language code, e.g. en, zh_CN, zh_TW, ja");
    auto* screenOption = cli.add_option("--screen", screen, "screen size in pixels, WxH");
    float dpi = 0;
    auto* dpiOption = cli.add_option("--dpi", dpi, "dots per inch of the screen");
    auto* platformOption = cli.add_option("--platform", platform, "platform name, e.g. Android, iOS, Linux");
    auto* prefsOption = cli.add_option("--prefs", prefs, "preferences database file (':memory:' for none)");
    auto* dateOption = cli.add_option("--date", date, "local date, YYYY-MM-DD (tests)");
    auto* scriptOption = cli.add_option("--script", script, "input script file");
    auto* traceOption = cli.add_option("--trace", trace, "write game events as JSON lines to this file");
    cli.add_option("--screenshot", o.screenshot, "FRAME:PATH, write the window's pixels at a frame to a PNG");
    cli.add_option("--menu", o.menu, "menu front end: start or layers");
    cli.add_option("--ads", o.ads, "adverts: on, fail (every load fails) or off (none shown)")
        ->check(CLI::IsMember({"on", "fail", "off"}));
    cli.add_option("--ads-latency", o.adsLatency, "seconds until an advert load finishes")
        ->check(CLI::NonNegativeNumber);
    std::string adAppId, adBannerUnit, adInterstitialUnit;
    auto* adAppOption = cli.add_option("--ad-app-id", adAppId, "advertising application id (overrides ads.ini)");
    auto* adBannerOption = cli.add_option("--ad-banner-unit", adBannerUnit, "banner ad unit id (overrides ads.ini)");
    auto* adInterstitialOption =
        cli.add_option("--ad-interstitial-unit", adInterstitialUnit, "interstitial ad unit id (overrides ads.ini)");
    cli.add_flag("--autoplay", o.autoplay, "the game plays itself (seeded by --seed), by pointer input only");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOption) o.seed = seed;
    if (*langOption) o.lang = lang;
    if (*dpiOption) o.dpi = dpi;
    if (*platformOption) o.platform = platform;
    if (*prefsOption) o.prefs = prefs;
    if (*dateOption) o.date = date;
    if (*scriptOption) o.script = script;
    if (*traceOption) o.trace = trace;
    if (*adAppOption) o.adAppId = adAppId;
    if (*adBannerOption) o.adBannerUnit = adBannerUnit;
    if (*adInterstitialOption) o.adInterstitialUnit = adInterstitialUnit;
    if (*screenOption) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(screen.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0) {
            std::fprintf(stderr, "--screen: '%s' is not WxH (for example 1280x720)\n", screen.c_str());
            return 2;
        }
        o.screenWidth = w;
        o.screenHeight = h;
    }
    if (o.menu != "start" && o.menu != "layers") {
        std::fprintf(stderr, "--menu: '%s' is neither start nor layers\n", o.menu.c_str());
        return 2;
    }
    if (o.date) {
        int y = 0, m = 0, d = 0;
        if (std::sscanf(o.date->c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) {
            std::fprintf(stderr, "--date: '%s' is not YYYY-MM-DD\n", o.date->c_str());
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace pool

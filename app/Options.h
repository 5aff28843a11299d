#pragma once
#include <optional>
#include <string>

namespace pool {

/// What the command line asked for. Everything a test must control can be set here.
struct Options {
    bool headless = false;
    bool gles = false;
    bool fullscreen = false;
    int frames = -1;  // -1: run until quit
    std::string scene = "MenuScene";
    std::optional<unsigned> seed;
    std::optional<std::string> lang;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<float> dpi;
    std::optional<std::string> platform;
    std::optional<std::string> prefs;
    std::optional<std::string> date;  // YYYY-MM-DD
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::string screenshot;            // FRAME:PATH
    std::string menu = "start";        // the menu front end: "start" or "layers"
    std::optional<std::string> table;  // the table feel for this run: "classic" or "real"
    // The advertising SDK: on, fail (every load fails) or off (no adverts at all), its load
    // latency in seconds, and identifiers that override the product's configuration file.
    std::string ads = "on";
    float adsLatency = 1.0f;
    std::optional<std::string> adAppId;
    std::optional<std::string> adBannerUnit;
    std::optional<std::string> adInterstitialUnit;
    bool autoplay = false;
};

/// Parses the command line. Returns an exit code when the program should stop at once
/// (--help, or a bad flag, which has been reported).
std::optional<int> parseOptions(int argc, char** argv, Options& options);

}  // namespace pool

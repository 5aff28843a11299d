/*
 * Turns the command line into an Options value, or into an exit code when the program should not
 * go on. parseOptions describes the flags to CLI11, which writes some values straight into Options
 * and others into local strings. Those strings are copied over only if their flag was given, so an
 * empty optional still means "not asked for". checkValues then tests the ranges and forms,
 * converts the numbers, and stops at the first bad value. Such a value goes through refuse, which
 * prints one line to stderr and gives 2; an empty result means the run can start.
 */
#include "app/Options.h"

#include "scenes/Scenes.h"

#include "platform/core/Numbers.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

namespace pool {

namespace {

// Allowed ranges. A screen side past 16384 pixels is no screen any GL driver opens, and keeps
// the GUI's pixel arithmetic far from overflow; a DPI outside 10-2000 is no display.
constexpr int kMaxScreenSide = 16384;
constexpr float kMinDpi = 10.0f, kMaxDpi = 2000.0f;
// calendarDate reads the year from exactly four characters, so 9999 is the largest its format can
// hold.
constexpr int kMinYear = 1900, kMaxYear = 9999;
// Shared by language codes and platform names; advertising identifiers have their own, longer
// limit.
constexpr std::size_t kMaxNameLength = 32;

// Reports a refused value: the flag, what was given, what is allowed. Exit code 2.
int refuse(const char* flag, const std::string& given, const std::string& allowed)
{
    // The text comes straight from the command line, so it passes through the log's printable()
    // before it is shown. That function gives text; the printable() further down in this file is a
    // yes/no test.
    const std::string shown = platform::log::printable(given);
    std::fprintf(stderr, "%s: '%s' is not allowed; %s\n", flag, shown.c_str(), allowed.c_str());
    return 2;
}

// The whole text is decimal digits (nothing else: no sign, space or base prefix) whose value
// is in [low, high]. Leading zeros are decimal too: "010" is ten.
bool wholeInt(std::string_view text, long long low, long long high, long long& value)
{
    // The largest long long, 9223372036854775807, has 19 digits. Longer text is refused even when
    // the extra digits are leading zeros; 19 digits can still be too large, which from_chars
    // reports below.
    if (text.empty() || text.size() > 19) return false;
    for (const char c : text) {
        // from_chars alone would take a leading '-' and would stop quietly at the first character
        // that is no digit.
        if (c < '0' || c > '9') return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range is tested after the conversion, so `value` may already hold a refused number: "13"
    // as a month leaves 13 there and gives false. Callers may use it only after true.
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Decimal digits with at most one '.' among them ("1", "0.5", "2.", ".5"), in [low, high].
bool decimalNumber(std::string_view text, float low, float high, float& value)
{
    // `digit` refuses text without a single digit, such as "" or "."; `point` lets one '.'
    // through, so the second one in "1.2.3" ends in the refusal below.
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit) return false;
    float parsed = 0.0f;
    // The range test is written as "not inside" so that a NaN would be refused too, since it fails
    // both comparisons. `value` is set only after this, so a refused text leaves the caller's
    // number as it was.
    if (!platform::parseFloat(text, parsed) || !(parsed >= low && parsed <= high)) return false;
    value = parsed;
    return true;
}

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Exactly YYYY-MM-DD, a day that exists.
bool calendarDate(const std::string& text)
{
    // The fixed length comes first: it makes the two index reads and the three substr calls below
    // stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    long long y = 0, m = 0, d = 0;
    // The month must be known to be 1 to 12 before it is used as an index into kDays. The day is
    // held to 31 here and to the month's own length afterwards.
    if (!wholeInt(std::string_view(text).substr(0, 4), kMinYear, kMaxYear, y) ||
        !wholeInt(std::string_view(text).substr(5, 2), 1, 12, m) ||
        !wholeInt(std::string_view(text).substr(8, 2), 1, 31, d)) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // For 2023-02-29 this gives 28, so the date is refused; for 2024-02-29 it gives 29 and the
    // date passes.
    const int last = m == 2 && leapYear(static_cast<int>(y)) ? 29 : kDays[m - 1];
    return d <= last;
}

// A language code: letters, then '_' or '-' parts (en, zh_CN, zh-Hant-TW).
bool languageCode(const std::string& text)
{
    // The emptiness test must precede text[0]. The cast matters because std::isalpha is undefined
    // for negative values, which a plain char can hold for bytes above 127.
    if (text.empty() || text.size() > kMaxNameLength || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (unsigned char c : text) {
        // Only the first character has to be a letter. After it these characters may come in any
        // order, so de_DE.UTF-8 passes as well.
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '@') return false;
    }
    return true;
}

// True for 1 to `longest` characters from space to '~'. Bytes from 0x7f up fail, so a name with
// accented letters in UTF-8 is refused.
bool printable(const std::string& text, std::size_t longest)
{
    if (text.empty() || text.size() > longest) return false;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

bool adIdentifier(const std::string& text) { return printable(text, 128); }

bool printableName(const std::string& text) { return printable(text, kMaxNameLength); }

// The number flags, as CLI11 took them: as text, so that only decimal digits pass.
struct NumberTexts {
    // Empty optional: the flag was not given. Empty string: it was given without a value, which
    // the number checks refuse.
    std::optional<std::string> frames, seed, screen, dpi, adsLatency;
};

// Checks the values that CLI11 took as text; returns an exit code for the first bad one.
std::optional<int> checkValues(Options& o, const NumberTexts& numbers)
{
    // Without the flag o.frames keeps its -1. This block must stay ahead of the screenshot check,
    // which uses o.frames as its upper limit.
    if (numbers.frames) {
        long long frames = 0;
        if (!wholeInt(*numbers.frames, 1, std::numeric_limits<int>::max(), frames)) {
            return refuse("--frames", *numbers.frames, "a number of frames from 1 to 2147483647 (decimal digits)");
        }
        o.frames = static_cast<int>(frames);
    }
    if (numbers.seed) {
        long long seed = 0;
        // Read as long long because 4294967295 does not fit an int; after the range check the cast
        // to unsigned loses nothing.
        if (!wholeInt(*numbers.seed, 0, std::numeric_limits<unsigned>::max(), seed)) {
            return refuse("--seed", *numbers.seed, "a number from 0 to 4294967295 (decimal digits)");
        }
        o.seed = static_cast<unsigned>(seed);
    }
    bool known = false;
    std::string names;
    // The loop runs on after a match because it also gathers the names for the message. The
    // default scene is checked here like a given one.
    for (const char* name : sceneNames()) {
        known = known || o.scene == name;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    if (!known) return refuse("--scene", o.scene, "no scene is called that (" + names + ")");
    if (numbers.screen) {
        const std::string& screen = *numbers.screen;
        // "1280x720" splits at index 4 into "1280" and "720". In "1x2x3" the second part is "2x3",
        // which is not all digits, and in "x720" the first part is empty; both are refused.
        const std::size_t x = screen.find_first_of("xX");
        long long w = 0, h = 0;
        if (x == std::string::npos || !wholeInt(std::string_view(screen).substr(0, x), 1, kMaxScreenSide, w) ||
            !wholeInt(std::string_view(screen).substr(x + 1), 1, kMaxScreenSide, h)) {
            return refuse(
                "--screen", screen,
                "WxH, each side from 1 to " + std::to_string(kMaxScreenSide) + " pixels (for example 1280x720)");
        }
        o.screenWidth = static_cast<int>(w);
        o.screenHeight = static_cast<int>(h);
    }
    if (numbers.dpi) {
        float value = 0.0f;
        if (!decimalNumber(*numbers.dpi, kMinDpi, kMaxDpi, value)) {
            return refuse("--dpi", *numbers.dpi, "dots per inch from 10 to 2000 (decimal digits and a '.')");
        }
        o.dpi = value;
    }
    if (o.lang && !languageCode(*o.lang)) {
        return refuse("--lang", *o.lang, "a language code of up to 32 letters, digits, '_' or '-' (en, zh_CN, ja)");
    }
    if (o.platform && !printableName(*o.platform)) {
        return refuse("--platform", *o.platform, "a name of 1 to 32 printable characters (Android, iOS, Linux)");
    }
    // Only an empty name is refused here; ":memory:" and any other text pass on unchanged.
    if (o.prefs && o.prefs->empty()) return refuse("--prefs", "", "a file name, or :memory: for no store");
    if (o.date && !calendarDate(*o.date)) {
        return refuse("--date", *o.date, "a day of the calendar as YYYY-MM-DD, year 1900 to 9999");
    }
    if (o.script && o.script->empty()) return refuse("--script", "", "the name of an input script file");
    if (o.trace && o.trace->empty()) return refuse("--trace", "", "the name of the file to write");
    if (!o.screenshot.empty()) {
        const std::size_t colon = o.screenshot.find(':');
        // With --frames 100 a picture can be asked for at frames 1 to 100; without a frame limit
        // o.frames is -1 and the int maximum applies.
        const long long last = o.frames > 0 ? o.frames : std::numeric_limits<int>::max();
        long long frame = 0;
        // The first colon divides frame from path, so the path may hold more colons. In
        // "30:table.png" the colon is at 2; "30:" has nothing after it and is refused.
        if (colon == std::string::npos || colon + 1 == o.screenshot.size() ||
            !wholeInt(std::string_view(o.screenshot).substr(0, colon), 1, last, frame)) {
            return refuse("--screenshot", o.screenshot,
                          "FRAME:PATH, FRAME from 1 to " + std::to_string(last) + " (for example 30:table.png)");
        }
    }
    if (o.menu != "start" && o.menu != "layers") return refuse("--menu", o.menu, "start or layers");
    // decimalNumber writes straight into o.adsLatency, so without the flag the default from
    // Options stands.
    if (numbers.adsLatency && !decimalNumber(*numbers.adsLatency, 0.0f, 60.0f, o.adsLatency)) {
        return refuse("--ads-latency", *numbers.adsLatency, "seconds from 0 to 60 (decimal digits and a '.')");
    }
    // The pairs point at the optionals inside `o`. In the loop *id asks whether the flag was given
    // and **id is its text.
    const std::pair<const char*, const std::optional<std::string>*> adIds[] = {
        {"--ad-app-id", &o.adAppId},
        {"--ad-banner-unit", &o.adBannerUnit},
        {"--ad-interstitial-unit", &o.adInterstitialUnit}};
    for (const auto& [flag, id] : adIds) {
        if (*id && !adIdentifier(**id)) return refuse(flag, **id, "an identifier of 1 to 128 printable characters");
    }
    return std::nullopt;
}

}  // namespace

// `o` should arrive with its defaults, which stand for each flag not given. When an exit code
// comes back, `o` may already be partly filled in.
std::optional<int> parseOptions(int argc, char** argv, Options& o)
{
    CLI::App cli{"Solo Pool: a single-player pool game"};
    // Looked up before parsing because the footer belongs to the --help text, which CLI11 prints
    // on the way out of parse.
    const auto store = platform::defaultPrefsPath();
    cli.footer(
        "Preferences and scores are kept in the user's data folder: " +
        (store ? store->string() : std::string("none found (no HOME), so in memory")) +
        " ($XDG_DATA_HOME, else ~/.local/share). Headless runs keep them in memory unless --prefs names a file.");
    cli.add_flag("--headless", o.headless, "run without a window or audio device, 1/60 s per frame");
    cli.add_flag("--gles", o.gles, "render on an OpenGL ES 3.0 context");
    cli.add_flag("--fullscreen", o.fullscreen, "open the window fullscreen");
    // Numbers are taken as text and read by the checks below: CLI11 would take "010" as octal,
    // "0x10", "+5" and " 5" as numbers and an empty value as 0.
    std::string frames, seed, adsLatency;
    // The returned pointer belongs to `cli`; after the parse it tells whether the flag was given,
    // which the string alone cannot.
    auto* framesOption = cli.add_option("--frames", frames, "stop after this many frames (1 or more)");
    cli.add_option("--scene", o.scene, "the first scene (MenuScene or GameScene)");
    auto* seedOption = cli.add_option("--seed", seed, "fix the random generator (tests), 0 to 4294967295");
    std::string lang, platform, prefs, date, script, trace, screen, dpi;
    auto* langOption = cli.add_option("--lang", lang, "system language code, e.g. en, zh_CN, zh_TW, ja");
    auto* screenOption = cli.add_option("--screen", screen, "screen size in pixels, WxH, each side 1 to 16384");
    auto* dpiOption = cli.add_option("--dpi", dpi, "dots per inch of the screen, 10 to 2000");
    auto* platformOption = cli.add_option("--platform", platform, "platform name, e.g. Android, iOS, Linux");
    auto* prefsOption = cli.add_option("--prefs", prefs, "preferences database file (':memory:' for none)");
    auto* dateOption = cli.add_option("--date", date, "local date, YYYY-MM-DD (tests)");
    auto* scriptOption = cli.add_option("--script", script, "input script file");
    auto* traceOption = cli.add_option("--trace", trace, "write game events as JSON lines to this file");
    cli.add_option("--screenshot", o.screenshot, "FRAME:PATH, write the window's pixels at a frame to a PNG");
    cli.add_option("--menu", o.menu, "menu front end: start or layers");
    std::string table;
    // IsMember makes CLI11 itself refuse other words during the parse, so checkValues has no test
    // for --table or --ads.
    auto* tableOption =
        cli.add_option("--table", table, "the table for this run: classic or real (else the stored choice)")
            ->check(CLI::IsMember({"classic", "real"}));
    cli.add_option("--ads", o.ads, "adverts: on, fail (every load fails) or off (none shown)")
        ->check(CLI::IsMember({"on", "fail", "off"}));
    auto* adsLatencyOption =
        cli.add_option("--ads-latency", adsLatency, "seconds until an advert load finishes (0 to 60)");
    std::string adAppId, adBannerUnit, adInterstitialUnit;
    auto* adAppOption = cli.add_option("--ad-app-id", adAppId, "advertising application id (overrides ads.ini)");
    auto* adBannerOption = cli.add_option("--ad-banner-unit", adBannerUnit, "banner ad unit id (overrides ads.ini)");
    auto* adInterstitialOption =
        cli.add_option("--ad-interstitial-unit", adInterstitialUnit, "interstitial ad unit id (overrides ads.ini)");
    cli.add_flag("--autoplay", o.autoplay, "the game plays itself (seeded by --seed), by pointer input only");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // --help arrives here as an exception. Success derives from ParseError, so this handler
        // must come first or asking for help would exit with 2.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every refused command line exits with 2, whatever CLI11 calls the error.
        cli.exit(e);
        return 2;
    }
    NumberTexts numbers;
    // An option counts as true when it was on the command line. Copying without this test would
    // turn each missing flag into an empty string, which the checks would then refuse.
    if (*framesOption) numbers.frames = frames;
    if (*seedOption) numbers.seed = seed;
    if (*screenOption) numbers.screen = screen;
    if (*dpiOption) numbers.dpi = dpi;
    if (*adsLatencyOption) numbers.adsLatency = adsLatency;
    if (*langOption) o.lang = lang;
    if (*platformOption) o.platform = platform;
    if (*prefsOption) o.prefs = prefs;
    if (*dateOption) o.date = date;
    if (*scriptOption) o.script = script;
    if (*traceOption) o.trace = trace;
    if (*tableOption) o.table = table;
    if (*adAppOption) o.adAppId = adAppId;
    if (*adBannerOption) o.adBannerUnit = adBannerUnit;
    if (*adInterstitialOption) o.adInterstitialUnit = adInterstitialUnit;
    // Must follow the copies above, since the checks read the language, date and file names from
    // `o`.
    return checkValues(o, numbers);
}

}  // namespace pool

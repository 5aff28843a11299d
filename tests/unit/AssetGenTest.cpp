// The build-time generator of the default art and sound: every file the game looks up must be
// there at its size, and the pictures must say what the game relies on them to say.

#include "assetgen/BallArt.h"
#include "assetgen/ButtonArt.h"
#include "assetgen/Catalog.h"
#include "assetgen/MenuArt.h"
#include "assetgen/Palette.h"
#include "assetgen/PowerArt.h"
#include "assetgen/Synth.h"
#include "assetgen/TableArt.h"
#include "assetgen/Text.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using assetgen::Image;
using assetgen::Rgba;
using assetgen::Wave;

constexpr float kPi = std::numbers::pi_v<float>;

// The folder the build filled, or a fresh one when the test runs outside the project's build.
fs::path generatedFolder()
{
#ifdef SOLOPOOL_BUILD_DIR
    const fs::path built = fs::path(SOLOPOOL_BUILD_DIR) / "assets";
    if (fs::exists(built)) {
        return built;
    }
#endif
    static const fs::path fresh = [] {
        // One folder per process: CTest runs this file's tests side by side.
        const fs::path dir = fs::temp_directory_path() / ("assetgen_test_output-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::ostringstream log;
        EXPECT_TRUE(assetgen::generateAll(dir, log)) << log.str();
        return dir;
    }();
    return fresh;
}

struct WavInfo {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataBytes = 0;
    std::uintmax_t fileBytes = 0;
};

// Reads the canonical 44-byte header; fields that are absent stay 0.
WavInfo readWavHeader(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> h(44, 0);
    in.read(reinterpret_cast<char*>(h.data()), 44);
    auto u16 = [&](std::size_t i) { return static_cast<std::uint16_t>(h[i] | (h[i + 1] << 8)); };
    auto u32 = [&](std::size_t i) {
        return static_cast<std::uint32_t>(u16(i) | (static_cast<std::uint32_t>(u16(i + 2)) << 16));
    };
    WavInfo w;
    if (std::string(h.begin(), h.begin() + 4) != "RIFF" || std::string(h.begin() + 8, h.begin() + 16) != "WAVEfmt " ||
        std::string(h.begin() + 36, h.begin() + 40) != "data") {
        return w;
    }
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byteRate = u32(28);
    w.blockAlign = u16(32);
    w.bits = u16(34);
    w.dataBytes = u32(40);
    w.fileBytes = fs::file_size(path);
    return w;
}

float luminance(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

float distance(Rgba a, Rgba b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Texel of an equirectangular map at latitude/longitude (radians; longitude 0 at u = 0).
Rgba texel(const Image& map, float lat, float lon)
{
    float u = lon / (2.0f * kPi);
    u -= std::floor(u);
    const float v = 0.5f - lat / kPi;
    return map.pixel(static_cast<int>(u * static_cast<float>(map.width())),
                     static_cast<int>(v * static_cast<float>(map.height())));
}

// Longitude and latitude of the point at angular distance `alpha` from the equator point at
// longitude `lon0`, in the direction `theta` (0 east, pi/2 north).
std::pair<float, float> around(float lon0, float alpha, float theta)
{
    const float lat = std::asin(std::sin(alpha) * std::sin(theta));
    const float lon = lon0 + std::atan2(std::sin(alpha) * std::cos(theta), std::cos(alpha));
    return {lat, lon};
}

TEST(AssetGen, BuildFolderHoldsEveryAssetAtItsSize)
{
    const fs::path dir = generatedFolder();
    std::set<std::string> names;
    for (const assetgen::PictureAsset& p : assetgen::pictures()) {
        EXPECT_TRUE(names.insert(p.name).second) << "two assets named " << p.name;
        const fs::path file = dir / (p.name + ".png");
        int w = 0;
        int h = 0;
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        ASSERT_NE(data, nullptr) << file << " is missing or no PNG";
        stbi_image_free(data);
        EXPECT_EQ(w, p.width) << p.name;
        EXPECT_EQ(h, p.height) << p.name;
        EXPECT_EQ(channels, 4) << p.name << " has no alpha channel";
    }
    for (const assetgen::SoundAsset& s : assetgen::sounds()) {
        EXPECT_TRUE(names.insert(s.name).second) << "two assets named " << s.name;
        const WavInfo w = readWavHeader(dir / (s.name + ".wav"));
        EXPECT_EQ(w.format, 1) << s.name << " is not PCM";
        EXPECT_EQ(w.channels, 1) << s.name;
        EXPECT_EQ(w.rate, 44100u) << s.name;
        EXPECT_EQ(w.bits, 16) << s.name;
        EXPECT_EQ(w.blockAlign, 2) << s.name;
        EXPECT_EQ(w.byteRate, 88200u) << s.name;
        EXPECT_GT(w.dataBytes, 0u) << s.name;
        EXPECT_EQ(w.fileBytes, 44u + w.dataBytes) << s.name;
    }

    // The names the game looks up itself.
    std::vector<std::string> required{"minitable",  "cueMini",      "SoundOn",   "SoundOff",  "clockColon", "rankDash",
                                      "powerBarBg", "powerBarFill", "aimLine",   "shadow",    "halo",       "about",
                                      "ballHit",    "ballIn",       "cueStrike", "menuClick", "music"};
    for (int i = 0; i <= 15; ++i) {
        required.push_back("snooker" + std::to_string(i));
        required.push_back("minimap" + std::to_string(i));
    }
    for (int i = 0; i <= 9; ++i) {
        required.push_back("clock" + std::to_string(i));
        required.push_back("rank" + std::to_string(i));
    }
    for (int i = 0; i < 8; ++i) {
        required.push_back("help" + std::to_string(i));
    }
    for (const char* b : {"btnGo", "btnFar", "btnNear", "btnLeft", "btnRight"}) {
        required.push_back(b);
        required.push_back(std::string(b) + "Down");
    }
    for (const std::string& name : required) {
        EXPECT_TRUE(names.count(name)) << name << " is not generated";
    }
}

TEST(AssetGen, BallTexturesShowTheirColourAndTwoRoundNumberCircles)
{
    // What each ball's colour must look like: the usual pool set.
    struct Case {
        int number;
        std::function<bool(Rgba)> looksRight;
        const char* expected;
    };
    const std::vector<Case> cases{
        {1, [](Rgba c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.3f; }, "yellow"},
        {2, [](Rgba c) { return c.b > 0.5f && c.b > c.r + 0.3f && c.b > c.g + 0.2f; }, "blue"},
        {3, [](Rgba c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }, "red"},
        {4, [](Rgba c) { return c.r > c.g + 0.1f && c.b > c.g + 0.2f; }, "purple"},
        {5, [](Rgba c) { return c.r > 0.8f && c.g > 0.25f && c.g < 0.6f && c.b < 0.25f; }, "orange"},
        {6, [](Rgba c) { return c.g > c.r + 0.2f && c.g > c.b + 0.1f; }, "green"},
        {7, [](Rgba c) { return c.r > c.g + 0.2f && c.r < 0.6f && c.b < 0.3f; }, "maroon"},
        {8,
         [](Rgba c) {
             return std::max({c.r, c.g, c.b}) < 0.15f;
         },
         "black"},
    };
    const Rgba white = assetgen::ballColor(0);
    ASSERT_GT(luminance(white), 0.9f);

    for (const Case& k : cases) {
        for (int number : {k.number, k.number + 8}) {
            if (number > 15) {
                continue;
            }
            SCOPED_TRACE("ball " + std::to_string(number));
            const Image tex = assetgen::ballTexture(number);
            const bool stripe = number >= 9;
            // On the equator half-way between the number circles: the ball's colour.
            const Rgba equator = texel(tex, 0.0f, 0.0f);
            EXPECT_TRUE(k.looksRight(equator)) << "equator is not " << k.expected;
            // Near the poles: the same colour for solids, white for stripes.
            const Rgba pole = texel(tex, 1.3f, 0.0f);
            if (stripe) {
                EXPECT_LT(distance(pole, white), 0.05f) << "a stripe's cap must be white";
            } else {
                EXPECT_LT(distance(pole, equator), 0.05f) << "a solid is one colour";
            }
            for (float u : assetgen::kNumberCircleU) {
                const float lon0 = 2.0f * kPi * u;
                const float r = assetgen::kNumberCircleRadius;
                // Round on the sphere: white just inside the rim in every direction, the ball's
                // colour just outside it.
                for (int d = 0; d < 8; ++d) {
                    const float theta = static_cast<float>(d) * kPi / 4.0f;
                    const auto [latIn, lonIn] = around(lon0, r * 0.86f, theta);
                    EXPECT_LT(distance(texel(tex, latIn, lonIn), white), 0.08f)
                        << "inside the circle at u " << u << ", direction " << d;
                    const auto [latOut, lonOut] = around(lon0, r * 1.2f, theta);
                    EXPECT_LT(distance(texel(tex, latOut, lonOut), equator), 0.08f)
                        << "outside the circle at u " << u << ", direction " << d;
                }
                // Dark lettering in the middle.
                float darkest = 1.0f;
                for (int i = -10; i <= 10; ++i) {
                    for (int j = -10; j <= 10; ++j) {
                        darkest = std::min(darkest, luminance(texel(tex, r * 0.06f * static_cast<float>(j),
                                                                    lon0 + r * 0.06f * static_cast<float>(i))));
                    }
                }
                EXPECT_LT(darkest, 0.25f) << "no number in the circle at u " << u;
            }
        }
    }
}

TEST(AssetGen, CueBallIsWhiteWithoutNumber)
{
    const Image tex = assetgen::ballTexture(0);
    const Rgba white = assetgen::ballColor(0);
    int whiteTexels = 0;
    for (int y = 0; y < tex.height(); ++y) {
        for (int x = 0; x < tex.width(); ++x) {
            const Rgba c = tex.pixel(x, y);
            EXPECT_GT(std::max({c.r, c.g, c.b}), 0.6f) << "dark texel at " << x << "," << y;
            whiteTexels += distance(c, white) < 0.05f ? 1 : 0;
        }
    }
    EXPECT_GT(whiteTexels, tex.width() * tex.height() * 9 / 10);
}

TEST(AssetGen, MiniTableMatchesTheMiniMapGeometry)
{
    // The mini map draws the picture over 141.5 × 76.5 design units and a ball at world (x, z)
    // with its centre at design (72.5 + 5 z, 37.5 + 5 x).
    const Image table = assetgen::miniTable();
    const float k = static_cast<float>(table.width()) / 141.5f;
    ASSERT_NEAR(static_cast<float>(table.height()) / 76.5f, k, 0.01f) << "the picture must keep the map's proportions";
    auto at = [&](float x, float z) {
        return table.pixel(static_cast<int>((72.5f + 5.0f * z) * k), static_cast<int>((37.5f + 5.0f * x) * k));
    };
    auto isCloth = [](Rgba c) { return c.a > 0.99f && c.g > c.r + 0.15f && c.g > c.b + 0.05f; };
    auto isPocket = [](Rgba c) { return c.a > 0.99f && std::max({c.r, c.g, c.b}) < 0.12f; };
    auto isRail = [&](Rgba c) { return c.a > 0.99f && !isCloth(c) && !isPocket(c); };

    struct Case {
        float x, z;
        std::function<bool(Rgba)> expect;
        const char* what;
    };
    const std::vector<Case> cases{
        {0.0f, 0.0f, isCloth, "the middle of the bed"},
        {0.0f, -8.0f + 0.6f, isCloth, "beside the cue ball's spot"},
        {6.1f, 12.3f - 1.2f, isCloth, "a ball against the side cushion near a corner"},
        {-6.1f, -6.0f, isCloth, "a ball against the other side cushion"},
        {3.0f, 12.3f, isCloth, "a ball against the end cushion"},
        {-3.0f, -12.3f, isCloth, "a ball against the other end cushion"},
        {6.6f, 12.8f, isPocket, "corner pocket"},
        {-6.6f, 12.8f, isPocket, "corner pocket"},
        {6.6f, -12.8f, isPocket, "corner pocket"},
        {-6.6f, -12.8f, isPocket, "corner pocket"},
        {6.6f, 0.0f, isPocket, "side pocket"},
        {-6.6f, 0.0f, isPocket, "side pocket"},
        {7.25f, 6.0f, isRail, "side rail"},
        {-7.25f, -6.0f, isRail, "side rail"},
        {3.0f, 13.55f, isRail, "end rail"},
        {-3.0f, -13.55f, isRail, "end rail"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.expect(at(c.x, c.z))) << c.what << " at x " << c.x << ", z " << c.z;
    }
    EXPECT_LT(table.pixel(0, 0).a, 0.5f / 255.0f) << "the rounded corner must be clear";
}

TEST(AssetGen, PowerBarFillShowsTwentyTwoStepsFromGreenToRed)
{
    const Image fill = assetgen::powerBarFill();
    const int x = fill.width() / 2;
    // Opaque runs down the middle, listed from the bottom.
    struct Run {
        int top, bottom;
    };
    std::vector<Run> runs;
    bool inside = false;
    for (int y = fill.height() - 1; y >= 0; --y) {
        const bool opaque = fill.pixel(x, y).a > 0.5f;
        if (opaque && !inside) {
            runs.push_back({y, y});
        } else if (opaque) {
            runs.back().top = y;
        }
        inside = opaque;
    }
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(assetgen::kPowerSteps));
    // The bar shows the lowest level/22 of the picture: each segment must lie in its own step.
    const float step = static_cast<float>(fill.height()) / assetgen::kPowerSteps;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const float stepBottom = static_cast<float>(fill.height()) - static_cast<float>(k) * step;
        EXPECT_GE(static_cast<float>(runs[k].top), stepBottom - step) << "segment " << k;
        EXPECT_LT(static_cast<float>(runs[k].bottom), stepBottom) << "segment " << k;
    }
    auto colourOf = [&](const Run& r) { return fill.pixel(x, (r.top + r.bottom) / 2); };
    const Rgba weakest = colourOf(runs.front());
    const Rgba middle = colourOf(runs[runs.size() / 2]);
    const Rgba strongest = colourOf(runs.back());
    EXPECT_GT(weakest.g, weakest.r + 0.2f) << "the bottom is green";
    EXPECT_GT(middle.r, 0.6f) << "the middle is yellow";
    EXPECT_GT(middle.g, 0.6f) << "the middle is yellow";
    EXPECT_GT(strongest.r, strongest.g + 0.3f) << "the top is red";
}

TEST(AssetGen, RoundPicturesAreClearOutsideTheirShape)
{
    struct Case {
        const char* what;
        std::function<Image()> make;
        float centreAlpha;
    };
    const std::vector<Case> cases{
        {"mini map cue ball", [] { return assetgen::miniBallIcon(0); }, 0.99f},
        {"mini map 8 ball", [] { return assetgen::miniBallIcon(8); }, 0.99f},
        {"mini map 13 ball", [] { return assetgen::miniBallIcon(13); }, 0.99f},
        {"sound icon", [] { return assetgen::hudButton(assetgen::HudIcon::SoundOn); }, 0.9f},
        {"mini map switch", [] { return assetgen::hudButton(assetgen::HudIcon::MiniMapOff); }, 0.9f},
        {"shot button", [] { return assetgen::shotButton(assetgen::ShotButton::Go, false); }, 0.9f},
        {"ball shadow", assetgen::shadowBlob, 0.5f},
        {"halo", assetgen::haloGlow, 0.3f},
    };
    for (const Case& c : cases) {
        const Image img = c.make();
        const int w = img.width() - 1;
        const int h = img.height() - 1;
        for (auto [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}}) {
            // Clear once written with 8 bits.
            EXPECT_LT(img.pixel(x, y).a, 0.5f / 255.0f) << c.what << ": corner " << x << "," << y << " is not clear";
        }
        EXPECT_GT(img.pixel(img.width() / 2, img.height() / 2).a, c.centreAlpha) << c.what;
    }
}

// A panel's drop shadow fades out inside its picture: cut off at an edge it would show as a
// faint rectangle around the panel on the sound layer.
TEST(AssetGen, SoundLabelsFadeOutBeforeTheirEdges)
{
    for (const assetgen::Column column : assetgen::kColumns) {
        for (const bool music : {true, false}) {
            for (const bool on : {true, false}) {
                SCOPED_TRACE(std::string(music ? "music " : "effects ") + (on ? "on, column " : "off, column ") +
                             std::to_string(static_cast<int>(column)));
                const Image img = assetgen::soundLabel(music, on, column);
                float edge = 0.0f;
                for (int x = 0; x < img.width(); ++x) {
                    edge = std::max({edge, img.pixel(x, 0).a, img.pixel(x, img.height() - 1).a});
                }
                for (int y = 0; y < img.height(); ++y) {
                    edge = std::max({edge, img.pixel(0, y).a, img.pixel(img.width() - 1, y).a});
                }
                EXPECT_LT(edge, 4.0f / 255.0f);
                EXPECT_GT(img.pixel(img.width() / 2, img.height() / 2).a, 0.85f) << "the panel itself";
            }
        }
    }
}

float rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

TEST(AssetGen, SoundsAreAudibleUnclippedAndOfTheirLength)
{
    struct Case {
        const char* name;
        std::function<Wave()> make;
        float minSeconds, maxSeconds;
        bool oneShot;
    };
    const std::vector<Case> cases{
        {"ballHit", assetgen::ballHitSound, 0.05f, 0.12f, true},
        {"ballIn", assetgen::ballInSound, 0.3f, 0.5f, true},
        {"cueStrike", assetgen::cueStrikeSound, 0.06f, 0.15f, true},
        {"menuClick", assetgen::menuClickSound, 0.02f, 0.1f, true},
        {"music", assetgen::musicLoop, 16.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wave w = c.make();
        EXPECT_GE(w.seconds(), c.minSeconds);
        EXPECT_LE(w.seconds(), c.maxSeconds);
        float peak = 0.0f;
        for (float s : w.samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LT(peak, 0.999f) << "clipped";
        EXPECT_GT(peak, 0.3f) << "too quiet";
        if (c.oneShot) {
            // Starts at once and dies away to silence, so it never ends in a click.
            const std::size_t firstMs = assetgen::kSampleRate / 100;
            EXPECT_GT(rms(w.samples, 0, firstMs), 0.05f) << "the attack is missing";
            EXPECT_LT(std::abs(w.samples.back()), 0.01f);
        }
    }
}

// Error of a linear predictor fitted to the whole loop (read round the loop), sample by sample.
// Smooth music is well predicted from its last few samples; a cut is not.
std::vector<float> predictionErrors(const std::vector<float>& s, int order)
{
    const std::size_t n = s.size();
    auto at = [&](std::size_t i, int back) {
        return static_cast<double>(s[(i + n - static_cast<std::size_t>(back)) % n]);
    };
    std::vector<double> r(static_cast<std::size_t>(order) + 1, 0.0);
    for (int k = 0; k <= order; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            r[static_cast<std::size_t>(k)] += at(i, 0) * at(i, k);
        }
    }
    // Levinson-Durbin recursion.
    std::vector<double> a(static_cast<std::size_t>(order) + 1, 0.0);
    double err = r[0];
    for (int m = 1; m <= order; ++m) {
        double acc = r[static_cast<std::size_t>(m)];
        for (int k = 1; k < m; ++k) {
            acc -= a[static_cast<std::size_t>(k)] * r[static_cast<std::size_t>(m - k)];
        }
        const double refl = acc / err;
        std::vector<double> next = a;
        next[static_cast<std::size_t>(m)] = refl;
        for (int k = 1; k < m; ++k) {
            next[static_cast<std::size_t>(k)] =
                a[static_cast<std::size_t>(k)] - refl * a[static_cast<std::size_t>(m - k)];
        }
        a = next;
        err *= 1.0 - refl * refl;
    }
    std::vector<float> e(n);
    for (std::size_t i = 0; i < n; ++i) {
        double predicted = 0.0;
        for (int k = 1; k <= order; ++k) {
            predicted += a[static_cast<std::size_t>(k)] * at(i, k);
        }
        e[i] = static_cast<float>(std::abs(at(i, 0) - predicted));
    }
    return e;
}

// Lines break at spaces, and in Chinese between characters but never before closing
// punctuation; a Chinese paragraph does not end on one character alone.
TEST(AssetGen, WrappedLinesFitKeepPunctuationAndLeaveNoLoneCharacter)
{
    const assetgen::Font& font = assetgen::Font::shared();
    constexpr float kSize = 20.0f;
    const auto width = [&](const std::string& text) { return font.width(text, kSize, assetgen::Face::Regular); };
    struct Case {
        const char* what;
        std::string text;
        std::string fitsFirstLine;  // the widest first line: the width allowed
        std::vector<std::string> lines;
    };
    const std::string clock = "你有720秒，也就是十二分钟，来赢下本局。";
    const Case cases[] = {
        // Greedy would leave "局。" alone; the character before comes down with it.
        {"widow", clock, "你有720秒，也就是十二分钟，来赢下本", {"你有720秒，也就是十二分钟，来赢下", "本局。"}},
        // Two characters on the last line already: as greedy breaks.
        {"two left", clock, "你有720秒，也就是十二分钟，来赢下", {"你有720秒，也就是十二分钟，来赢下", "本局。"}},
        // A comma never starts a line: it stays with the character before it.
        {"comma",
         "清完你的一组球，再打进8号球即获胜。",
         "清完你的一组球",
         {"清完你的一组", "球，再打进8号", "球即获胜。"}},
        // A line of two pieces keeps both: nothing is taken from it to fill the next.
        {"short line", "瞄准好。", "瞄准", {"瞄准", "好。"}},
        // English breaks at spaces, and one word alone on the last line is fine.
        {"english", "Tap Go to strike.", "Tap Go to", {"Tap Go to", "strike."}},
        {"line break",
         "一款轻松的单人台球游戏。\n按自己的节奏练习。",
         "一款轻松的单人台球游戏。",
         {"一款轻松的单人台球游戏。", "按自己的节奏练习。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float maxWidth = width(c.fitsFirstLine);
        const std::vector<std::string> lines = assetgen::wrapText(c.text, maxWidth, kSize, assetgen::Face::Regular);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) {
            EXPECT_LE(width(line), maxWidth + 0.01f) << line;
            EXPECT_NE(line.rfind("，", 0), 0u) << "a line starts with a comma: " << line;
            EXPECT_NE(line.rfind("。", 0), 0u) << "a line starts with a full stop: " << line;
        }
    }
}

TEST(AssetGen, MusicLoopsWithoutSeam)
{
    const Wave w = assetgen::musicLoop();
    const std::vector<float>& s = w.samples;
    const std::size_t n = s.size();
    constexpr int kOrder = 16;
    ASSERT_GT(n, 44100u);
    const std::vector<float> e = predictionErrors(s, kOrder);
    // Where the end runs into the start the music must be as predictable as it usually is
    // inside (compared with the rare worst errors inside, which come with the notes' onsets).
    std::vector<float> inside(e.begin() + 64, e.end() - 64);
    const auto rare = inside.begin() + static_cast<long>(inside.size() * 9999 / 10000);
    std::nth_element(inside.begin(), rare, inside.end());
    float atSeam = 0.0f;
    for (std::size_t i = 0; i < 64; ++i) {
        atSeam = std::max({atSeam, e[i], e[n - 1 - i]});
    }
    EXPECT_LE(atSeam, 2.0f * *rare);
}

}  // namespace

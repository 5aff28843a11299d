#include "platform/device/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::Resources;

// A 2 x 1 picture: an opaque red pixel, then a half-transparent blue one.
const std::string kTwoPixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\x0d\x00\x0f"
    "\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);

// A 16-bit sound of `frames` samples, by default mono at 8000 Hz.
std::string wav(std::uint32_t frames, std::uint32_t rate = 8000, std::uint16_t channels = 1)
{
    // WAV numbers are little-endian, so the low byte goes first; each cast to char keeps just the
    // lowest eight bits of the shifted value.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Two bytes per sample, and one sample per channel in each frame: 4000 mono frames take 8000
    // bytes.
    const std::uint32_t bytes = frames * 2 * channels;
    // The RIFF size leaves out its own first eight bytes: 4 for WAVE, 24 for the format chunk and
    // 8 for the data chunk's header make the 36. With very large rates the byte-rate field wraps
    // modulo 2^32, which unsigned arithmetic allows, so the header can still be written.
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
           u32(rate * 2u * channels) + u16(static_cast<std::uint16_t>(2 * channels)) + u16(16) + "data" + u32(bytes) +
           std::string(bytes, '\0');
}

// Owns one temporary tree per test, so files written by one test cannot satisfy a lookup in
// another.
class ResourceFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string, and the
        // finished path is read back from the same buffer. A failed assertion here keeps the test
        // body from running.
        std::string pattern = (fs::temp_directory_path() / "solopool-res-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        artist = root / "assets";
        generated = root / "build-assets";
        fs::create_directories(artist);
        fs::create_directories(generated);
    }
    void TearDown() override
    {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void write(const fs::path& file, const std::string& bytes)
    {
        // Binary mode keeps the bytes exact. The stream is a temporary, so the file is flushed and
        // closed by the end of the statement, before a loader looks for it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Both folders sit directly under root, which lets a test place a file just outside them.
    fs::path root, artist, generated;
};

TEST_F(ResourceFolders, PicturesByNameWithTheArtistsFolderFirst)
{
    write(generated / "snooker1.png", kTwoPixelPng);
    // Broken content makes a wrong choice visible: reading this copy instead of the artist's would
    // give an empty texture or a log line.
    write(generated / "snooker2.png", "not a picture");
    write(artist / "snooker2.png", kTwoPixelPng);
    Resources resources({artist, generated});

    const platform::Texture one = resources.texture("snooker1");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one.name(), "snooker1");
    EXPECT_EQ(one.width(), 2);
    EXPECT_EQ(one.height(), 1);
    const std::vector<std::uint8_t> pixels = one.data()->pixels();
    // Four bytes per pixel in the order red, green, blue, alpha, with the left pixel first.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_TRUE(resources.texture("snooker1") == one) << "the same name gives the same picture";
    // Its levels for the GPU were averaged beside the decoding, and are handed over once.
    const std::unique_ptr<platform::MipChain> chain = one.data()->takeMipChain();
    // Taking the chain moves its ownership to the caller, which is why the second call below gets
    // null.
    ASSERT_NE(chain, nullptr);
    // 2 x 1 halves to 1 x 1, where the chain ends: two levels.
    ASSERT_EQ(chain->levels.size(), 2u);
    EXPECT_EQ(chain->levels[0].rgba, pixels) << "one row reads the same from the bottom";
    // Each channel is averaged by itself and rounded up from the half: red and blue (255 + 0) / 2
    // = 127.5 give 128, alpha (255 + 128) / 2 = 191.5 gives 192. Colour is not weighted by alpha.
    EXPECT_EQ(chain->levels[1].rgba, (std::vector<std::uint8_t>{128, 0, 128, 192}));
    EXPECT_EQ(one.data()->takeMipChain(), nullptr);
    EXPECT_EQ(one.data()->pixels(), pixels) << "the picture keeps its pixels";

    // The artist's picture replaces the generated one, which is then never read.
    platform::log::Capture capture;
    EXPECT_FALSE(resources.texture("snooker2").empty());
    EXPECT_EQ(capture.lines(), 0) << capture.text();
}

TEST_F(ResourceFolders, MissingOrBadNamesGiveEmptyEntries)
{
    write(generated / "minimap3.png", kTwoPixelPng);
    write(generated / "broken.png", "\x89PNG but not really");
    // This valid picture is exactly where "../outside" would lead from either folder, so an empty
    // result shows that the name was refused, not that the file was absent.
    write(root / "outside.png", kTwoPixelPng);
    Resources resources({artist, generated});

    struct Case {
        const char* name;
        int lines;  // log lines: only a file that is there but cannot be read gets one
    };
    // "sub/minimap3" ends in a name that does exist, so dropping the folder part and loading the
    // rest would fail this case.
    const Case cases[] = {
        {"minimap15", 0}, {"", 0}, {"../outside", 0}, {"sub/minimap3", 0}, {"broken", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::log::Capture capture;
        EXPECT_TRUE(resources.texture(c.name).empty());
        EXPECT_EQ(capture.lines(), c.lines) << capture.text();
        if (c.lines) {
            EXPECT_NE(capture.text().find((generated / "broken.png").string()), std::string::npos) << capture.text();
        }
        // Asking again neither loads nor logs again.
        platform::log::Capture again;
        EXPECT_TRUE(resources.texture(c.name).empty());
        EXPECT_EQ(again.lines(), 0) << again.text();
    }
    // The refused and failed names before it leave a good name loadable.
    EXPECT_FALSE(resources.texture("minimap3").empty());
}

TEST_F(ResourceFolders, APictureWhosePixelsCannotBeDecodedHasNoPixelsAndSaysSoOnce)
{
    // The header (signature and size) is whole; the pixel data is cut off.
    write(generated / "cloth.png", kTwoPixelPng.substr(0, 33));
    // The 33 bytes kept are the 8-byte PNG signature and the 25-byte header chunk, enough for the
    // width and height.
    Resources resources({artist, generated});
    // Opened before the lookup, so the single line expected below covers the lookup, both pixel
    // reads and the request for levels.
    platform::log::Capture capture;
    const platform::Texture cloth = resources.texture("cloth");
    ASSERT_FALSE(cloth.empty()) << "its size is known from the header";
    EXPECT_EQ(cloth.width(), 2);
    EXPECT_TRUE(cloth.data()->pixels().empty());
    // Asked twice on purpose: the second read must give the same empty result without another log
    // line.
    EXPECT_TRUE(cloth.data()->pixels().empty());
    EXPECT_EQ(cloth.data()->takeMipChain(), nullptr) << "no pixels, no levels to upload";
    EXPECT_EQ(capture.lines(), 1) << capture.text();
    EXPECT_NE(capture.text().find((generated / "cloth.png").string()), std::string::npos) << capture.text();
}

// A file under a picture's name that the reader refuses is said with a reason, never an empty
// one, also when the reader gives none (a GIF with no frame in it) or when an earlier failure
// on the same thread left its reason behind. A picture of another format the reader knows
// (a GIF of one pixel) is still used.
TEST_F(ResourceFolders, EveryPictureThatCannotBeReadIsSaidWithAReason)
{
    const std::string gifHeader("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00", 19);
    const std::string onePixelGif =
        gifHeader + std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 16);
    struct Case {
        const char* name;
        std::string bytes;
        bool decoded;        // the picture has its pixels
        const char* reason;  // what the one line says; none for a picture that is used
    };
    const Case cases[] = {
        {"broken", "\x89PNG but not really", false, "not a format the game reads: "},
        {"frameless", gifHeader + ";", false, "(a GIF file with no frame that can be read)"},
        {"empty", "", false, "(an empty file"},
        {"gif", onePixelGif, true, nullptr},
    };
    for (const Case& c : cases) write(artist / (std::string(c.name) + ".png"), c.bytes);
    Resources resources({artist});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::log::Capture capture;
        const platform::Texture texture = resources.texture(c.name);
        const bool decoded = !texture.empty() && !texture.data()->pixels().empty();
        EXPECT_EQ(decoded, c.decoded);
        if (!c.reason) {
            EXPECT_EQ(capture.lines(), 0) << capture.text();
            continue;
        }
        EXPECT_EQ(capture.lines(), 1) << capture.text();
        EXPECT_NE(capture.text().find(c.reason), std::string::npos) << capture.text();
        EXPECT_EQ(capture.text().find("()"), std::string::npos) << capture.text();
    }
}

TEST_F(ResourceFolders, APictureIsFreedWithItsLastTextureWhetherOrNotItWasEverRead)
{
    // A headless run never reads its pictures' pixels; nothing may keep them once every texture
    // and the loader are gone.
    write(generated / "felt.png", kTwoPixelPng);
    struct Case {
        bool read;            // the pixels read while the loader is there
        bool outlivesLoader;  // a texture kept after the loader, then read
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "read " << c.read << ", outlives the loader " << c.outlivesLoader);
        // A weak pointer observes the picture without keeping it alive.
        std::weak_ptr<const platform::TextureData> watch;
        // Declared outside the inner block, so a copy stored here survives the loader's
        // destruction.
        platform::Texture kept;
        {
            // A new loader for each case, so no picture cached by an earlier case takes part.
            Resources resources({artist, generated});
            const platform::Texture felt = resources.texture("felt");
            ASSERT_FALSE(felt.empty());
            watch = felt.watch();
            if (c.read) EXPECT_EQ(felt.data()->pixels().size(), 8u);
            // Waiting makes the case definite: the decoding has finished before the loader goes
            // away. A future must be valid before it is waited on.
            if (felt.data()->decoding.valid()) felt.data()->decoding.wait();  // decoded, yet never read
            if (c.outlivesLoader) kept = felt;
        }
        if (c.outlivesLoader) {
            EXPECT_EQ(kept.data()->pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}))
                << "a picture that outlives its loader is decoded all the same";
            EXPECT_FALSE(watch.expired());
            // Drops the last texture; without this the expiry check below would fail for the cases
            // that keep one.
            kept = {};
        }
        EXPECT_TRUE(watch.expired()) << "something besides the textures still holds the picture";
    }
}

TEST_F(ResourceFolders, SoundsByName)
{
    write(generated / "ballHit.wav", wav(4000));
    write(generated / "bad.wav", "RIFF....WAVE");
    Resources resources({artist, generated});
    const platform::AudioClip hit = resources.clip("ballHit");
    ASSERT_FALSE(hit.empty());
    EXPECT_EQ(hit.name(), "ballHit");
    EXPECT_EQ(hit.data()->sampleRate, 8000);
    EXPECT_EQ(hit.data()->channels, 1);
    // 4000 frames at 8000 per second last half a second.
    EXPECT_FLOAT_EQ(hit.data()->seconds, 0.5f);

    EXPECT_TRUE(resources.clip("nothing").empty());
    platform::log::Capture capture;
    EXPECT_TRUE(resources.clip("bad").empty());
    EXPECT_EQ(capture.lines(), 1) << capture.text();
}

// The header's rate and channel count are untrusted numbers whose product can exceed 32 bits, as
// 2147483647 x 255 does. The reader may refuse such a file, but a clip it accepts must have a
// finite length that is not negative.
TEST_F(ResourceFolders, AbsurdRatesAndChannelCountsGiveALengthNotAnOverflow)
{
    struct Case {
        std::uint32_t rate;
        std::uint16_t channels;
    };
    for (const Case c : {Case{0x7fffffffu, 255}, Case{2000000000u, 8}, Case{1u, 255}, Case{0xffffffffu, 2}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        // The same file is rewritten in each round, and the new loader below has no earlier clip
        // under that name.
        write(generated / "odd.wav", wav(64, c.rate, c.channels));
        Resources resources({generated});
        // Its contents are not checked, since a refusal is allowed to log.
        platform::log::Capture quiet;
        const platform::AudioClip clip = resources.clip("odd");  // overflowed here (UBSan)
        if (clip.empty()) continue;                              // refused by the reader: fine too
        EXPECT_GE(clip.data()->seconds, 0.0f);
        EXPECT_TRUE(std::isfinite(clip.data()->seconds));
    }
}

TEST(AssetFolders, FoundBesideTheExecutableOrInThePrefixAndMissingOnesSaidOnce)
{
    // The process id keeps test processes running at the same time out of each other's tree.
    const fs::path root = fs::temp_directory_path() / ("solopool-prefix-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "solopool" / "assets");
    // The executable is not created; its path alone locates the folders. bin/assets does not exist
    // yet and so is not listed.
    EXPECT_EQ(platform::assetFolders(root / "bin" / "solopool"),
              std::vector<fs::path>{root / "share" / "solopool" / "assets"});
    fs::create_directories(root / "bin" / "assets");
    // Once both exist, the folder beside the executable comes first and therefore wins when a name
    // is in both.
    EXPECT_EQ(platform::assetFolders(root / "bin" / "solopool"),
              (std::vector<fs::path>{root / "bin" / "assets", root / "share" / "solopool" / "assets"}));
    fs::remove_all(root);

    // None there: the first name looked for says where the game looked, once.
    Resources resources(platform::assetFolders(root / "bin" / "solopool"));
    platform::log::Capture capture;
    EXPECT_TRUE(resources.texture("cloth").empty());
    EXPECT_TRUE(resources.clip("ballHit").empty());
    // The missed picture and the missed sound share one line, so the notice belongs to the loader
    // and not to each name or kind of asset.
    EXPECT_EQ(capture.lines(), 1) << capture.text();
    EXPECT_NE(capture.text().find((root / "share" / "solopool" / "assets").string()), std::string::npos);
}

}  // namespace

// The decoder's pool follows the cores the game may use, not the machine's: a thread pinned to
// one core gets one decoder thread, and the pool never grows past four.
#if defined(__linux__)  // the affinity mask is Linux's; a browser has none
TEST(DecoderPool, IsSizedFromTheAffinityMask)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    ASSERT_FALSE(cpus.empty());

    // Affinity is per thread, and threads inherit it: pin a thread of our own, not the test's.
    for (const std::size_t pinned : {std::size_t{1}, std::size_t{2}, cpus.size()}) {
        if (pinned > cpus.size()) continue;
        unsigned cores = 0;
        std::size_t threads = 0;
        std::thread([&] {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            for (std::size_t i = 0; i < pinned; ++i) CPU_SET(cpus[i], &mask);
            if (sched_setaffinity(0, sizeof mask, &mask) != 0) return;
            cores = platform::usableCores();
            threads = Resources().decoderThreads();
        }).join();
        EXPECT_EQ(cores, pinned);
        EXPECT_EQ(threads, platform::decoderThreadsFor(static_cast<unsigned>(pinned))) << pinned << " cores";
    }

    const std::pair<unsigned, unsigned> table[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 4}, {64, 4}};
    for (const auto& [cores, threads] : table) EXPECT_EQ(platform::decoderThreadsFor(cores), threads) << cores;
}
#endif

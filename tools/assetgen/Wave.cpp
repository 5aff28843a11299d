/*
 * Scales a buffer of sound samples and writes it as a mono 16-bit PCM WAV file. Normalizing is a
 * separate step that changes the samples in place, so it has to come before saving to affect the
 * file.
 */
#include "assetgen/Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace assetgen {

void Wave::normalize(float peak)
{
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // Silent or empty sounds stay as they are, which also avoids dividing by zero.
    if (loudest <= 0.0f) {
        return;
    }
    const float k = peak / loudest;
    for (float& s : samples) {
        s *= k;
    }
}

namespace {

void put16(std::ofstream& out, std::uint16_t v)
{
    // Low byte first, as WAV requires, whatever the machine's own byte order: 0x1234 is written as
    // 34 12.
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v)
{
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

}  // namespace

bool Wave::saveWav(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    out.write("RIFF", 4);
    // Counts what follows this field: 4 + 24 + 8 header bytes plus the data, so 1000 samples give
    // 2036.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kChannels * kBits / 8);
    put16(out, kChannels * kBits / 8);
    put16(out, kBits);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps loud samples from wrapping round in 16 bits.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

}  // namespace assetgen

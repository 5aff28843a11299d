#pragma once

#include <filesystem>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

/// A mono sound as float samples in [-1, 1], written out as 16-bit PCM WAV.
struct Wave {
    std::vector<float> samples;

    float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(kSampleRate); }
    /// Scales the sound so that its loudest sample reaches `peak`.
    void normalize(float peak);
    bool saveWav(const std::filesystem::path& path) const;
};

}  // namespace assetgen

#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

struct AudioClipData {
    std::string name;
    std::filesystem::path file;
    int sampleRate = 0;
    int channels = 0;
    float seconds = 0.0f;
    /// Set by an audio backend that has decoded the file; null before.
    mutable std::shared_ptr<void> backendData;
};

/// A sound loaded by name; empty when no sound of that name exists (it then plays nothing).
class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : m_data(std::move(data)) {}
    bool empty() const { return !m_data; }
    explicit operator bool() const { return !empty(); }
    const std::string& name() const
    {
        static const std::string none;
        return m_data ? m_data->name : none;
    }
    const AudioClipData* data() const { return m_data.get(); }

private:
    std::shared_ptr<const AudioClipData> m_data;
};

}  // namespace platform

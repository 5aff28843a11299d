#pragma once
#include "platform/audio/Audio.h"

#include <memory>
#include <vector>

namespace platform {

/// Sound through SDL_mixer: a channel for each source's own clip (looped when the source loops:
/// the background music) and one for every one-shot. The master volume scales every channel.
/// While the app is in the background everything that plays is paused, and resumed after.
/// A source's own long clip (the music) is decoded on another thread and starts sounding once
/// it is decoded, a few frames after it was asked for; to the game it plays from the request on.
class MixerAudio : public Audio {
public:
    /// Opens the audio device; without one, a silent stand-in that still answers like a real
    /// backend (one log line says so).
    static std::unique_ptr<Audio> open();
    ~MixerAudio() override;

    void setMasterVolume(float volume) override;
    float masterVolume() const override { return m_master; }
    void play(AudioSource& source) override;
    void pause(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void playOneShot(AudioSource& source, const AudioClip& clip, float volume) override;
    bool isPlaying(const AudioSource& source) const override;
    void sourceVolumeChanged(AudioSource& source) override;
    void sourceDestroyed(AudioSource& source) override;
    void setBackground(bool background) override;
    void update() override;

    /// Channels that are sounding now (tests).
    int channelsPlaying() const;
    /// The volume the mixer gives the source's own sound now, 0 to 1, master volume included; -1
    /// when it has none (tests).
    float mixedVolume(const AudioSource& source) const;

private:
    struct Channel {
        const AudioSource* owner = nullptr;  // null: free or a one-shot
        std::shared_ptr<void> sound;         // what it plays, kept until the channel is reused
        bool oneShot = false;
        float volume = 1.0f;  // before the master volume
        bool pausedByGame = false;
        bool pausedByBackground = false;
    };
    struct Sound;
    // A source's own sound asked for while its clip is still decoding.
    struct Waiting {
        const AudioSource* owner = nullptr;
        std::shared_ptr<Sound> sound;
        bool pausedByGame = false;
    };
    MixerAudio() = default;
    int channelOf(const AudioSource& source) const;
    Waiting* waitingOf(const AudioSource& source);
    // The clip's sound, decoded at once unless `mayWait` and it is long; null for no clip.
    std::shared_ptr<Sound> decoded(const AudioClip& clip, bool mayWait);
    int start(std::shared_ptr<Sound> sound, int loops, float volume);
    void applyVolume(int channel);

    std::vector<Channel> m_channels;
    std::vector<Waiting> m_waiting;
    std::vector<std::weak_ptr<Sound>> m_decoding;  // decodings under way
    float m_master = 1.0f;
    bool m_background = false;
};

}  // namespace platform

#pragma once
#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class AudioSource;

/// Plays what audio sources ask for. The real backend mixes; the headless one records.
class Audio {
public:
    virtual ~Audio() = default;
    /// The listener's master volume, 0 to 1.
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    // Calls from AudioSource.
    virtual void play(AudioSource& source) = 0;
    virtual void pause(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void playOneShot(AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual bool isPlaying(const AudioSource& source) const = 0;
    virtual void sourceVolumeChanged(AudioSource&) {}
    virtual void sourceDestroyed(AudioSource& source) = 0;

    /// The app went to the background (true) or came back (false).
    virtual void setBackground(bool) {}
    /// Once a frame: a backend that decodes long sounds on its own threads starts them here.
    virtual void update() {}
};

/// Records the requests, for tests and headless runs. It keeps the latest kKept only, in storage
/// taken once when it is made and written over in a ring from then on, so a long headless session
/// neither grows with every click of the balls nor reallocates: tests read only the requests of
/// the few frames since they cleared it.
class HeadlessAudio : public Audio {
public:
    static constexpr std::size_t kKept = 1024;

    struct Played {
        enum class Kind { Play, Pause, Stop, OneShot } kind;
        std::string object;  // name of the source's object
        std::string clip;
        float volume;
    };

    HeadlessAudio();

    void setMasterVolume(float volume) override { m_master = volume; }
    float masterVolume() const override { return m_master; }
    void play(AudioSource& source) override;
    void pause(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void playOneShot(AudioSource& source, const AudioClip& clip, float volume) override;
    bool isPlaying(const AudioSource& source) const override;
    void sourceDestroyed(AudioSource& source) override;

    /// The kept requests, oldest first.
    std::vector<Played> played() const;
    /// The kept one-shots of a clip, oldest first.
    std::vector<Played> oneShots(const std::string& clip) const;
    void clear();
    /// Records the storage holds without growing (kKept, from the start).
    std::size_t storageCapacity() const { return m_ring.capacity(); }

private:
    void record(Played played);
    template <class Fn>
    void forEachKept(Fn&& fn) const;

    float m_master = 1.0f;
    std::vector<Played> m_ring;  // the latest requests; once full, m_oldest is the oldest
    std::size_t m_oldest = 0;
    std::vector<const AudioSource*> m_playing;
};

}  // namespace platform

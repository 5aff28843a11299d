#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

/// A sound emitter on an object: its own clip (music, looped or not) and one-shots.
class AudioSource : public Copyable<AudioSource> {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return m_volume; }
    void setVolume(float volume);

    void play();
    void pause();
    void stop();
    /// Plays `clip` once over whatever the source plays, at volume() × volumeScale.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;

    void awake() override;
    void onDestroy() override;

private:
    float m_volume = 1.0f;
};

}  // namespace platform

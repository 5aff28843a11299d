/*
 * Forwards each AudioSource call to the engine's audio backend, and implements the headless
 * backend that records those calls. A source holds only its settings; whether it plays is known to
 * the backend, here through a list of source addresses. Requests pass through record() into a
 * ring, which played() and oneShots() read back through forEachKept().
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace platform {

void AudioSource::setVolume(float volume)
{
    m_volume = volume;
    // Told after the field is set, because a backend may read the new value back through volume().
    engine().audio().sourceVolumeChanged(*this);
}

void AudioSource::play() { engine().audio().play(*this); }
void AudioSource::pause() { engine().audio().pause(*this); }
void AudioSource::stop() { engine().audio().stop(*this); }

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale)
{
    engine().audio().playOneShot(*this, oneShot, m_volume * volumeScale);
}

bool AudioSource::isPlaying() const { return engine().audio().isPlaying(*this); }

void AudioSource::awake()
{
    if (playOnAwake && clip) play();
}

void AudioSource::onDestroy() { engine().audio().sourceDestroyed(*this); }

void HeadlessAudio::play(AudioSource& source)
{
    record({Played::Kind::Play, source.gameObject().name, source.clip.name(), source.volume()});
    // An empty clip is recorded but never counts as playing. The list has no clock: even an
    // unlooped source stays in it until pause(), stop() or its destruction.
    if (source.clip && !isPlaying(source)) m_playing.push_back(&source);
}

void HeadlessAudio::pause(AudioSource& source)
{
    record({Played::Kind::Pause, source.gameObject().name, source.clip.name(), source.volume()});
    m_playing.erase(std::remove(m_playing.begin(), m_playing.end(), &source), m_playing.end());
}

void HeadlessAudio::stop(AudioSource& source)
{
    record({Played::Kind::Stop, source.gameObject().name, source.clip.name(), source.volume()});
    m_playing.erase(std::remove(m_playing.begin(), m_playing.end(), &source), m_playing.end());
}

void HeadlessAudio::playOneShot(AudioSource& source, const AudioClip& clip, float volume)
{
    // The volume arrives already multiplied by the source's own, and m_playing is untouched, so a
    // one-shot alone does not make isPlaying() true.
    record({Played::Kind::OneShot, source.gameObject().name, clip.name(), volume});
}

HeadlessAudio::HeadlessAudio() { m_ring.reserve(kKept); }

void HeadlessAudio::record(Played played)
{
    if (m_ring.size() < kKept) {
        m_ring.push_back(std::move(played));
        return;
    }
    // Full: the newest takes the oldest's place, in the same storage.
    m_ring[m_oldest] = std::move(played);
    // The 1025th request lands in slot 0 and moves m_oldest to 1.
    m_oldest = (m_oldest + 1) % kKept;
}

template <class Fn>
void HeadlessAudio::forEachKept(Fn&& fn) const
{
    // Until the ring is full m_oldest is 0 and this is plain order; with m_oldest at 1 it reads
    // slots 1 to 1023, then 0.
    for (std::size_t k = 0; k < m_ring.size(); ++k) fn(m_ring[(m_oldest + k) % m_ring.size()]);
}

std::vector<HeadlessAudio::Played> HeadlessAudio::played() const
{
    std::vector<Played> found;
    found.reserve(m_ring.size());
    forEachKept([&found](const Played& p) { found.push_back(p); });
    return found;
}

void HeadlessAudio::clear()
{
    m_ring.clear();  // the storage stays
    // Refilling appends from slot 0, so a leftover offset would break the oldest-first order.
    m_oldest = 0;
}

bool HeadlessAudio::isPlaying(const AudioSource& source) const
{
    return std::find(m_playing.begin(), m_playing.end(), &source) != m_playing.end();
}

void HeadlessAudio::sourceDestroyed(AudioSource& source)
{
    m_playing.erase(std::remove(m_playing.begin(), m_playing.end(), &source), m_playing.end());
}

std::vector<HeadlessAudio::Played> HeadlessAudio::oneShots(const std::string& clip) const
{
    std::vector<Played> found;
    forEachKept([&](const Played& p) {
        if (p.kind == Played::Kind::OneShot && p.clip == clip) found.push_back(p);
    });
    return found;
}

}  // namespace platform

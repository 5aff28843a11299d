#include "platform/audio/MixerAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace platform {

namespace {

// Enough for the music, a cue stroke and a break's burst of ball clicks.
constexpr int kChannels = 32;

// The decoded sound of a clip, kept with the clip; no chunk when the file is not a sound.
struct MixerClip {
    Mix_Chunk* chunk = nullptr;
    ~MixerClip()
    {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

std::shared_ptr<MixerClip> decoded(const AudioClip& clip)
{
    const AudioClipData* data = clip.data();
    if (!data) return nullptr;
    if (!data->backendData) {
        auto decodedClip = std::make_shared<MixerClip>();
        decodedClip->chunk = Mix_LoadWAV(data->file.c_str());
        if (!decodedClip->chunk) {
            log::warn("audio: '" + data->file.string() + "' could not be decoded (" + Mix_GetError() +
                      "); it plays nothing");
        }
        // Kept also when empty, so a bad file is not decoded (and reported) at every play.
        data->backendData = decodedClip;
    }
    return std::static_pointer_cast<MixerClip>(data->backendData);
}

#if defined(__linux__) && !defined(__ANDROID__)
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints several lines of its own when there is no sound card; the one line below says it
// all. SDL loads ALSA at run time, and gets this same, quietened copy.
void silenceAlsa()
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(quietAlsa);
}
#else
void silenceAlsa() {}
#endif

}  // namespace

std::unique_ptr<Audio> MixerAudio::open()
{
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return std::make_unique<HeadlessAudio>();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::warn(std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<HeadlessAudio>();
    }
    Mix_AllocateChannels(kChannels);
    auto audio = std::unique_ptr<MixerAudio>(new MixerAudio());
    audio->m_channels.resize(kChannels);
    return audio;
}

MixerAudio::~MixerAudio()
{
    Mix_HaltChannel(-1);
    m_channels.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::channelOf(const AudioSource& source) const
{
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].owner == &source) return static_cast<int>(i);
    }
    return -1;
}

void MixerAudio::applyVolume(int channel)
{
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    // The mixer of older SDL_mixer versions has no master volume: it is applied per channel.
    const float v = std::clamp(c.volume, 0.0f, 1.0f) * std::clamp(m_master, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

int MixerAudio::start(const AudioClip& clip, int loops, float volume)
{
    std::shared_ptr<MixerClip> sound = decoded(clip);
    if (!sound || !sound->chunk) return -1;
    // Silent before it starts, so the first samples are not at the last user's volume.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return -1;  // every channel busy: this sound is dropped
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, sound->chunk, loops) < 0) return -1;
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    c = Channel{};
    c.sound = std::move(sound);  // a one-shot of a clip nobody keeps still plays to its end
    c.volume = volume;
    applyVolume(channel);
    if (m_background) {
        Mix_Pause(channel);
        c.pausedByBackground = true;
    }
    return channel;
}

void MixerAudio::setMasterVolume(float volume)
{
    m_master = std::clamp(volume, 0.0f, 1.0f);
    for (std::size_t i = 0; i < m_channels.size(); ++i) applyVolume(static_cast<int>(i));
}

void MixerAudio::play(AudioSource& source)
{
    const int existing = channelOf(source);
    if (existing >= 0 && Mix_Playing(existing)) {
        Channel& c = m_channels[static_cast<std::size_t>(existing)];
        if (c.pausedByGame) {
            c.pausedByGame = false;
            if (!c.pausedByBackground) Mix_Resume(existing);
        }
        return;
    }
    if (existing >= 0) m_channels[static_cast<std::size_t>(existing)].owner = nullptr;
    const int channel = start(source.clip, source.loop ? -1 : 0, source.volume());
    if (channel >= 0) m_channels[static_cast<std::size_t>(channel)].owner = &source;
}

void MixerAudio::pause(AudioSource& source)
{
    const int channel = channelOf(source);
    if (channel < 0) return;
    m_channels[static_cast<std::size_t>(channel)].pausedByGame = true;
    Mix_Pause(channel);
}

void MixerAudio::stop(AudioSource& source)
{
    const int channel = channelOf(source);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channels[static_cast<std::size_t>(channel)] = Channel{};
}

void MixerAudio::playOneShot(AudioSource&, const AudioClip& clip, float volume)
{
    const int channel = start(clip, 0, volume);
    if (channel >= 0) m_channels[static_cast<std::size_t>(channel)].oneShot = true;
}

bool MixerAudio::isPlaying(const AudioSource& source) const
{
    const int channel = channelOf(source);
    if (channel < 0 || !Mix_Playing(channel)) return false;
    // Paused for the background is still playing as far as the game can tell.
    return !m_channels[static_cast<std::size_t>(channel)].pausedByGame;
}

void MixerAudio::sourceVolumeChanged(AudioSource& source)
{
    const int channel = channelOf(source);
    if (channel < 0) return;
    m_channels[static_cast<std::size_t>(channel)].volume = source.volume();
    applyVolume(channel);
}

void MixerAudio::sourceDestroyed(AudioSource& source)
{
    // The source's own sound ends with it; its one-shots ring out.
    stop(source);
}

void MixerAudio::setBackground(bool background)
{
    if (background == m_background) return;
    m_background = background;
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        const int channel = static_cast<int>(i);
        if (background && Mix_Playing(channel) && !Mix_Paused(channel)) {
            c.pausedByBackground = true;
            Mix_Pause(channel);
        } else if (!background && c.pausedByBackground) {
            c.pausedByBackground = false;
            // Music the game paused stays paused.
            if (!c.pausedByGame) Mix_Resume(channel);
        }
    }
}

float MixerAudio::mixedVolume(const AudioSource& source) const
{
    const int channel = channelOf(source);
    return channel < 0 ? -1.0f : static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

int MixerAudio::channelsPlaying() const
{
    int count = 0;
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        const int channel = static_cast<int>(i);
        if (Mix_Playing(channel) && !Mix_Paused(channel)) ++count;
    }
    return count;
}

}  // namespace platform

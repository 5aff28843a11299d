#include "platform/audio/MixerAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Threads.h"
#include "platform/device/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <utility>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace platform {

namespace {

// Enough for the music, a cue stroke and a break's burst of ball clicks.
constexpr int kChannels = 32;

// A clip at least this long (the background music) is decoded on a thread of its own: its
// decoding takes a tenth of a second, which the first frame must not wait for.
// A build without threads decodes it on first use like any other.
constexpr bool kDecodeAside = kHasThreads;
constexpr float kDecodeAsideSeconds = 5.0f;

}  // namespace

// The decoded sound of a clip, kept with the clip; no chunk when the file is not a sound. A long
// clip is still decoding while `decoding` is valid.
struct MixerAudio::Sound {
    Mix_Chunk* chunk = nullptr;
    std::future<std::pair<Mix_Chunk*, std::string>> decoding;
    std::string file;

    ~Sound()
    {
        finish();
        if (chunk) Mix_FreeChunk(chunk);
    }
    bool ready() const
    {
        return !decoding.valid() || decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Waits for a decoding under way; its failure is said here, on the thread that plays.
    void finish()
    {
        if (!decoding.valid()) return;
        auto [decoded, error] = decoding.get();
        chunk = decoded;
        if (!chunk) log::warn("audio: '" + file + "' could not be decoded (" + error + "); it plays nothing");
    }
};

namespace {

Mix_Chunk* load(const std::string& file, std::string& error)
{
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) error = Mix_GetError();
    return chunk;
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

std::shared_ptr<MixerAudio::Sound> MixerAudio::decoded(const AudioClip& clip, bool mayWait)
{
    const AudioClipData* data = clip.data();
    if (!data) return nullptr;
    if (!data->backendData) {
        auto sound = std::make_shared<Sound>();
        sound->file = data->file.string();
        if (kDecodeAside && mayWait && data->seconds >= kDecodeAsideSeconds) {
            sound->decoding = std::async(std::launch::async, [file = sound->file] {
                std::string error;
                Mix_Chunk* chunk = load(file, error);
                return std::make_pair(chunk, error);
            });
            m_decoding.push_back(sound);
        } else {
            std::string error;
            sound->chunk = load(sound->file, error);
            if (!sound->chunk)
                log::warn("audio: '" + sound->file + "' could not be decoded (" + error + "); it plays nothing");
        }
        // Kept also when empty, so a bad file is not decoded (and reported) at every play.
        data->backendData = sound;
    }
    auto sound = std::static_pointer_cast<Sound>(data->backendData);
    if (!mayWait) sound->finish();
    return sound;
}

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
    // No decoding may still use the mixer once it is closed.
    for (const std::weak_ptr<Sound>& decoding : m_decoding) {
        if (auto sound = decoding.lock()) sound->finish();
    }
    m_waiting.clear();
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

int MixerAudio::start(std::shared_ptr<Sound> sound, int loops, float volume)
{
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
    if (Waiting* waiting = waitingOf(source)) {
        waiting->pausedByGame = false;
        return;
    }
    std::shared_ptr<Sound> sound = decoded(source.clip, true);
    if (sound && !sound->ready()) {
        // It starts once decoded (update()); to the game it plays from now on.
        m_waiting.push_back({&source, std::move(sound)});
        return;
    }
    if (sound) sound->finish();
    const int channel = start(std::move(sound), source.loop ? -1 : 0, source.volume());
    if (channel >= 0) m_channels[static_cast<std::size_t>(channel)].owner = &source;
}

MixerAudio::Waiting* MixerAudio::waitingOf(const AudioSource& source)
{
    for (Waiting& w : m_waiting) {
        if (w.owner == &source) return &w;
    }
    return nullptr;
}

void MixerAudio::update()
{
    for (std::size_t i = 0; i < m_waiting.size();) {
        if (!m_waiting[i].sound->ready()) {
            ++i;
            continue;
        }
        const Waiting waiting = std::move(m_waiting[i]);
        m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        waiting.sound->finish();
        const AudioSource& source = *waiting.owner;
        const int channel = start(waiting.sound, source.loop ? -1 : 0, source.volume());
        if (channel < 0) continue;
        Channel& c = m_channels[static_cast<std::size_t>(channel)];
        c.owner = &source;
        if (waiting.pausedByGame) {
            c.pausedByGame = true;
            Mix_Pause(channel);
        }
    }
    m_decoding.erase(std::remove_if(m_decoding.begin(), m_decoding.end(),
                                    [](const std::weak_ptr<Sound>& d) {
                                        const auto sound = d.lock();
                                        return !sound || sound->ready();
                                    }),
                     m_decoding.end());
}

void MixerAudio::pause(AudioSource& source)
{
    if (Waiting* waiting = waitingOf(source)) waiting->pausedByGame = true;
    const int channel = channelOf(source);
    if (channel < 0) return;
    m_channels[static_cast<std::size_t>(channel)].pausedByGame = true;
    Mix_Pause(channel);
}

void MixerAudio::stop(AudioSource& source)
{
    m_waiting.erase(
        std::remove_if(m_waiting.begin(), m_waiting.end(), [&source](const Waiting& w) { return w.owner == &source; }),
        m_waiting.end());
    const int channel = channelOf(source);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channels[static_cast<std::size_t>(channel)] = Channel{};
}

void MixerAudio::playOneShot(AudioSource&, const AudioClip& clip, float volume)
{
    const int channel = start(decoded(clip, false), 0, volume);
    if (channel >= 0) m_channels[static_cast<std::size_t>(channel)].oneShot = true;
}

bool MixerAudio::isPlaying(const AudioSource& source) const
{
    for (const Waiting& w : m_waiting) {
        if (w.owner == &source) return !w.pausedByGame;
    }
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

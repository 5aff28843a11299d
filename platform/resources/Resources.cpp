#include "platform/resources/Resources.h"
#include "platform/device/Log.h"

#include <stb/stb_image.h>

#include <SDL.h>

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace platform {

const std::string& Texture::name() const
{
    static const std::string none;
    return m_data ? m_data->name : none;
}

const std::vector<std::uint8_t>& TextureData::pixels() const
{
    if (decoding.valid()) {
        const std::string failure = decoding.get();
        decoding = {};
        if (!failure.empty()) log::warn(failure);
    }
    return rgba;
}

std::unique_ptr<MipChain> TextureData::takeMipChain() const
{
    pixels();
    return std::move(mipChain);
}

unsigned usableCores()
{
    // The machine's count ignores the affinity mask: pinned to one core of sixteen, the game
    // would still start threads for sixteen that then take turns on the one.
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        if (const int count = CPU_COUNT(&mask); count > 0) return static_cast<unsigned>(count);
    }
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned decoderThreadsFor(unsigned cores) { return std::clamp(cores, 2u, 5u) - 1; }

// A few threads that decode pictures in the order asked. Few, so that the thread building the
// scene keeps a core; a job left when the loader goes is still done, since its picture may
// outlive the loader.
class Resources::Decoder {
public:
    Decoder()
    {
        for (unsigned i = 0, n = decoderThreadsFor(usableCores()); i < n; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    std::size_t threads() const { return m_threads.size(); }
    ~Decoder()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    std::shared_future<std::string> add(std::function<std::string()> job)
    {
        std::packaged_task<std::string()> task(std::move(job));
        std::shared_future<std::string> done = task.get_future().share();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(task));
        }
        m_wake.notify_one();
        return done;
    }

private:
    void work()
    {
        for (;;) {
            std::packaged_task<std::string()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty()) return;
                task = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<std::string()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

Resources::Resources(std::vector<std::filesystem::path> folders)
    : m_folders(std::move(folders)), m_decoder(std::make_unique<Decoder>())
{}

Resources::~Resources() = default;

std::size_t Resources::decoderThreads() const { return m_decoder->threads(); }

std::filesystem::path Resources::find(const std::string& name, const char* extension) const
{
    // Names are the game's own; anything that could leave the folders is no resource.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        return {};
    }
    for (const auto& folder : m_folders) {
        std::filesystem::path candidate = folder / (name + extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    if (!m_missingReported) {
        // A missing folder would otherwise show only as plain squares and silence: say once
        // where the game looked. (A single missing name is the game's to handle.)
        m_missingReported = true;
        std::string where;
        bool anyFolder = false;
        for (const auto& folder : m_folders) {
            std::error_code ec;
            anyFolder = anyFolder || std::filesystem::is_directory(folder, ec);
            where += (where.empty() ? "'" : ", '") + folder.string() + "'";
        }
        if (!anyFolder) {
            log::warn("resources: no asset folder at " + (where.empty() ? std::string("any place") : where) +
                      "; pictures show as plain squares and sounds are silent");
        }
    }
    return {};
}

std::vector<std::filesystem::path> assetFolders(const std::filesystem::path& executable)
{
    // Beside the executable (a build tree: the artist's overrides, then the generated set), or
    // the data folder of an install prefix (PREFIX/bin/solopool, PREFIX/share/solopool/assets).
    const std::filesystem::path dir = executable.parent_path();
    const std::vector<std::filesystem::path> candidates = {dir / "assets-override", dir / "assets",
                                                           dir.parent_path() / "share" / "solopool" / "assets"};
    std::vector<std::filesystem::path> found;
    for (const std::filesystem::path& folder : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) found.push_back(folder);
    }
    // None there: keep every place looked in, so the first missing name says where that was.
    return found.empty() ? candidates : found;
}

std::filesystem::path runningExecutable()
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

Texture Resources::texture(const std::string& name)
{
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    Texture result;
    const std::filesystem::path file = find(name, ".png");
    int w = 0, h = 0, channels = 0;
    if (!file.empty() && stbi_info(file.c_str(), &w, &h, &channels)) {
        // The size is known from the header at once; the pixels are decoded on another thread,
        // so a scene's pictures decode side by side while it is built and are waited for when
        // first drawn.
        auto data = std::make_shared<TextureData>();
        data->name = name;
        data->width = w;
        data->height = h;
        // The job holds the data only while it runs: the decoding's shared state keeps the job
        // for as long as the data keeps the decoding, so a strong hold here would be a cycle,
        // and a picture never drawn (every headless run's) would outlive its last texture.
        data->decoding = m_decoder->add([weakTarget = std::weak_ptr<TextureData>(data), file, name] {
            const std::shared_ptr<TextureData> hold = weakTarget.lock();
            if (!hold) return std::string();  // nobody holds the picture any more
            int dw = 0, dh = 0, dc = 0;
            stbi_uc* pixels = stbi_load(file.c_str(), &dw, &dh, &dc, 4);
            if (!pixels || dw != hold->width || dh != hold->height) {
                const std::string reason = pixels ? "its size changed" : stbi_failure_reason();
                stbi_image_free(pixels);
                return "resources: '" + file.string() + "' is not a picture (" + reason + "); '" + name +
                       "' stays white";
            }
            hold->rgba.assign(pixels, pixels + static_cast<std::size_t>(dw) * dh * 4);
            stbi_image_free(pixels);
            // The renderer would average the levels on the thread that draws, in the first frame.
            hold->mipChain = std::make_unique<MipChain>(MipChain::make(hold->rgba.data(), dw, dh, true));
            return std::string();
        });
        result = Texture(std::move(data));
    } else if (!file.empty()) {
        log::warn("resources: '" + file.string() + "' is not a picture (" + stbi_failure_reason() + "); '" + name +
                  "' stays empty");
    }
    m_textures[name] = result;
    return result;
}

AudioClip Resources::clip(const std::string& name)
{
    if (auto it = m_clips.find(name); it != m_clips.end()) return it->second;
    AudioClip result;
    const std::filesystem::path file = find(name, ".wav");
    if (!file.empty()) {
        SDL_AudioSpec format;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(file.c_str(), &format, &buffer, &length)) {
            auto data = std::make_shared<AudioClipData>();
            data->name = name;
            data->file = file;
            data->sampleRate = format.freq;
            data->channels = format.channels;
            // In double: a header's rate and channel count are whatever the file says, and their
            // product with the sample size overflows an int for absurd ones.
            const double bytesPerSecond =
                static_cast<double>(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels * format.freq;
            data->seconds = bytesPerSecond > 0.0 ? static_cast<float>(length / bytesPerSecond) : 0.0f;
            SDL_FreeWAV(buffer);
            result = AudioClip(std::move(data));
        } else {
            log::warn("resources: '" + file.string() + "' is not a sound (" + SDL_GetError() + "); '" + name +
                      "' plays nothing");
        }
    }
    m_clips[name] = result;
    return result;
}

}  // namespace platform

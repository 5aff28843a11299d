#include "platform/resources/Resources.h"
#include "platform/core/Threads.h"
#include "platform/device/Log.h"
#include "platform/resources/StbImage.h"

#include <stb/stb_image.h>

#include <SDL.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// What a picture file holds, by its first bytes, for a line that says why it cannot be used.
std::string pictureKind(const std::filesystem::path& file)
{
    char head[8] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    const std::size_t got = in ? std::fread(head, 1, sizeof head, in) : 0;
    if (in) std::fclose(in);
    const std::string_view bytes(head, got);
    if (bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") return "PNG";
    if (bytes.substr(0, 4) == "GIF8") return "GIF";
    if (bytes.substr(0, 3) == "\xff\xd8\xff") return "JPEG";
    if (bytes.substr(0, 2) == "BM") return "BMP";
    return got == 0 ? "empty" : "unknown";
}

// Why the image reader refused a file, read right after the call that failed (after
// clearPictureFailure). A failure the reader gives no reason for (a GIF with no frame in it)
// still gets one.
std::string pictureFailure(const std::filesystem::path& file)
{
    const char* reason = stbi_failure_reason();
    const std::string kind = pictureKind(file);
    const std::string what = kind == "unknown" ? "not a format the game reads"
                             : kind == "empty" ? "an empty file"
                                               : "a " + kind + " file";
    if (reason && *reason) return what + ": " + reason;
    return what + (kind == "GIF" ? " with no frame that can be read" : " that cannot be read");
}

}  // namespace

const std::string& Texture::name() const
{
    static const std::string none;
    return m_data ? m_data->name : none;
}

const std::vector<std::uint8_t>& TextureData::pixels() const
{
    if (decoding.valid()) {
        // Not begun yet: decoded here, now, rather than after the pictures asked for before it.
        if (decodeHere && decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) decodeHere();
        decodeHere = nullptr;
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
#if defined(__linux__)
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        if (const int count = CPU_COUNT(&mask); count > 0) return static_cast<unsigned>(count);
    }
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned decoderThreadsFor(unsigned cores) { return std::clamp(cores, 2u, 5u) - 1; }

// A few threads that decode pictures in the order asked. Few, so that the thread building the
// scene keeps a core, and at a lower priority: the pictures a frame draws are decoded by the
// thread that draws it when no decoder has taken them yet (runHere), so the first frame waits
// only for its own pictures, and the rest are decoded while the game waits for its next frame.
// A job left when the loader goes is still done, since its picture may outlive the loader.
class Resources::Decoder {
public:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::pair<std::uint64_t, std::packaged_task<std::string()>>> jobs;
        std::uint64_t next = 0;
        bool stopping = false;
    };

    Decoder() : m_queue(std::make_shared<Queue>())
    {
        // A build without threads (a page that any static host can serve has none) has no
        // decoders: each picture is decoded when first drawn, on the thread that draws.
        for (unsigned i = 0, n = kHasThreads ? decoderThreadsFor(usableCores()) : 0u; i < n; ++i)
            m_threads.emplace_back([q = m_queue] { work(*q); });
    }
    std::size_t threads() const { return m_threads.size(); }
    ~Decoder()
    {
        {
            std::lock_guard<std::mutex> lock(m_queue->mutex);
            m_queue->stopping = true;
        }
        m_queue->wake.notify_all();
        for (std::thread& t : m_threads) t.join();
        // Without decoders, what was never drawn is done here, as they would have done it.
        if (m_threads.empty()) work(*m_queue);
    }
    // The job's outcome, and a call that runs it on the caller's thread if no decoder has taken
    // it yet (it does nothing once the decoders are gone: they did every job before going).
    std::pair<std::shared_future<std::string>, std::function<void()>> add(std::function<std::string()> job)
    {
        std::packaged_task<std::string()> task(std::move(job));
        std::shared_future<std::string> done = task.get_future().share();
        std::uint64_t id = 0;
        {
            std::lock_guard<std::mutex> lock(m_queue->mutex);
            id = m_queue->next++;
            m_queue->jobs.emplace_back(id, std::move(task));
        }
        m_queue->wake.notify_one();
        return {done, [weak = std::weak_ptr<Queue>(m_queue), id] {
                    const std::shared_ptr<Queue> queue = weak.lock();
                    if (queue) runHere(*queue, id);
                }};
    }

private:
    static void runHere(Queue& queue, std::uint64_t id)
    {
        std::packaged_task<std::string()> task;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            const auto it =
                std::find_if(queue.jobs.begin(), queue.jobs.end(), [id](const auto& job) { return job.first == id; });
            if (it == queue.jobs.end()) return;  // a decoder has it
            task = std::move(it->second);
            queue.jobs.erase(it);
        }
        task();
    }

    static void work(Queue& queue)
    {
#if defined(__linux__)
        // Below the thread that draws (a nice of 10 gets a tenth of a core it shares with it).
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        for (;;) {
            std::packaged_task<std::string()> task;
            {
                std::unique_lock<std::mutex> lock(queue.mutex);
                queue.wake.wait(lock, [&queue] { return queue.stopping || !queue.jobs.empty(); });
                if (queue.jobs.empty()) return;
                task = std::move(queue.jobs.front().second);
                queue.jobs.pop_front();
            }
            task();
        }
    }

    std::shared_ptr<Queue> m_queue;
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
    clearPictureFailure();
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
        auto [decoding, decodeHere] = m_decoder->add([weakTarget = std::weak_ptr<TextureData>(data), file, name] {
            const std::shared_ptr<TextureData> hold = weakTarget.lock();
            if (!hold) return std::string();  // nobody holds the picture any more
            int dw = 0, dh = 0, dc = 0;
            clearPictureFailure();
            stbi_uc* pixels = stbi_load(file.c_str(), &dw, &dh, &dc, 4);
            if (!pixels || dw != hold->width || dh != hold->height) {
                const std::string reason = pixels ? "its size changed" : pictureFailure(file);
                stbi_image_free(pixels);
                return "resources: '" + log::printable(file.string(), 4096) + "' is not a picture (" + reason + "); '" +
                       name + "' stays white";
            }
            hold->rgba.assign(pixels, pixels + static_cast<std::size_t>(dw) * dh * 4);
            stbi_image_free(pixels);
            // The renderer would average the levels on the thread that draws, in the first frame.
            hold->mipChain = std::make_unique<MipChain>(MipChain::make(hold->rgba.data(), dw, dh, true));
            return std::string();
        });
        data->decoding = std::move(decoding);
        data->decodeHere = std::move(decodeHere);
        result = Texture(std::move(data));
    } else if (!file.empty()) {
        log::warn("resources: '" + log::printable(file.string(), 4096) + "' is not a picture (" + pictureFailure(file) +
                  "); '" + name + "' stays empty");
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

#include "platform/resources/Resources.h"
#include "platform/device/Log.h"

#include <stb/stb_image.h>

#include <SDL.h>

#include <cstring>

namespace platform {

const std::string& Texture::name() const
{
    static const std::string none;
    return m_data ? m_data->name : none;
}

Resources::Resources(std::vector<std::filesystem::path> folders) : m_folders(std::move(folders)) {}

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
    if (!file.empty()) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        if (pixels) {
            auto data = std::make_shared<TextureData>();
            data->name = name;
            data->width = w;
            data->height = h;
            data->rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(pixels);
            result = Texture(std::move(data));
        } else {
            log::warn("resources: '" + file.string() + "' is not a picture (" + stbi_failure_reason() +
                      "); '" + name + "' stays empty");
        }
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

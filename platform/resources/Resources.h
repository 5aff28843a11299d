#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/resources/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Textures, sprites and sounds by name, searched in the given folders in order (an artist's
/// folder before the generated defaults). A missing name, or a file that is not a picture or a
/// sound, gives an empty entry.
class Resources {
public:
    explicit Resources(std::vector<std::filesystem::path> folders = {});
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    Texture texture(const std::string& name);
    Sprite sprite(const std::string& name) { return texture(name); }
    AudioClip clip(const std::string& name);

    const std::vector<std::filesystem::path>& folders() const { return m_folders; }
    /// The pictures are decoded by this many threads beside the caller's.
    std::size_t decoderThreads() const;

private:
    std::filesystem::path find(const std::string& name, const char* extension) const;

    class Decoder;
    std::vector<std::filesystem::path> m_folders;
    std::unique_ptr<Decoder> m_decoder;
    std::map<std::string, Texture> m_textures;
    std::map<std::string, AudioClip> m_clips;
    mutable bool m_missingReported = false;  // said once per run
};

/// The cores this thread may run on (its affinity mask), at least 1.
unsigned usableCores();
/// The decoder's threads on `cores` usable cores: one core kept for the caller, at most 4.
unsigned decoderThreadsFor(unsigned cores);

/// The asset folders of the game whose executable is at `executable`, in lookup order: those
/// that exist, or every place looked in when none does. Never a path of the source tree.
std::vector<std::filesystem::path> assetFolders(const std::filesystem::path& executable);
/// This process's executable, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path runningExecutable();

}  // namespace platform

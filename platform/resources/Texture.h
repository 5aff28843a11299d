#pragma once
#include "platform/resources/MipChain.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Pixels of a picture: RGBA, 8 bits a channel, rows from the top.
struct TextureData {
    std::string name;
    int width = 0;
    int height = 0;
    /// Filled by whoever makes the picture; one loaded from a file may still be decoding on
    /// another thread, so readers go through pixels().
    std::vector<std::uint8_t> rgba;
    /// Set by a renderer that has uploaded the pixels; 0 before.
    mutable std::uint32_t gpuHandle = 0;
    /// The pixels, once a decoding still under way has finished (empty if it failed; the
    /// failure is logged then, once).
    const std::vector<std::uint8_t>& pixels() const;
    /// The decoding under way (it holds this data while it runs, never after): it ends with the
    /// failure's line, or an empty one.
    mutable std::shared_future<std::string> decoding;
    /// Runs that decoding on the caller's thread if no decoder has begun it (pixels() does).
    mutable std::function<void()> decodeHere;
    /// The levels for a GPU, made beside the decoding of a picture read from a file, until a
    /// renderer takes them (once; null after, and for a picture made in memory).
    std::unique_ptr<MipChain> takeMipChain() const;
    mutable std::unique_ptr<MipChain> mipChain;
};

/// A picture loaded by name; empty when no picture of that name exists.
class Texture {
public:
    Texture() = default;
    explicit Texture(std::shared_ptr<const TextureData> data) : m_data(std::move(data)) {}

    bool empty() const { return !m_data; }
    explicit operator bool() const { return !empty(); }
    int width() const { return m_data ? m_data->width : 0; }
    int height() const { return m_data ? m_data->height : 0; }
    const std::string& name() const;
    const TextureData* data() const { return m_data.get(); }
    /// Expires once no texture holds the picture any more.
    std::weak_ptr<const TextureData> watch() const { return m_data; }
    bool operator==(const Texture& other) const { return m_data == other.m_data; }

private:
    std::shared_ptr<const TextureData> m_data;
};

/// A picture for the retained UI.
using Sprite = Texture;

}  // namespace platform

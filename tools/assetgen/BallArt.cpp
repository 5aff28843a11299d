#include "assetgen/BallArt.h"

#include "assetgen/Palette.h"
#include "assetgen/Text.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Red dots of the cue ball: angular radius, and where they sit (the six axis directions, so
// that the spin shows whichever way the ball turns).
constexpr float kCueDotRadius = 0.085f;
// The number decal is drawn flat and projected onto the sphere from its centre.
constexpr int kDecalSize = 256;

// The decal of a number: ink on clear, covering the tangent plane [-tan r, tan r]².
Image numberDecal(int number)
{
    Image decal(kDecalSize, kDecalSize);
    const std::string text = std::to_string(number);
    const float half = static_cast<float>(kDecalSize) * 0.5f;
    // Letters as tall as 0.9 of the circle's radius; two digits are squeezed to fit, so that
    // even their corners keep clear of the rim.
    const Font& font = Font::shared();
    float size = half * 0.9f / (font.capHeight(100.0f, Face::Bold) / 100.0f);
    size = fitSize(text, half * 1.4f, size, Face::Bold);
    const float midY = half - (number == 6 || number == 9 ? half * 0.08f : 0.0f);
    TextStyle style;
    style.size = size;
    style.fill = solid(ui::kInk);
    drawText(decal, text, half, midY, style);
    if (number == 6 || number == 9) {
        // The underline that tells 6 from 9.
        const float cap = font.capHeight(size, Face::Bold);
        const float y = midY + cap * 0.5f + half * 0.11f;
        decal.fill(roundRect(half - half * 0.24f, y, half * 0.48f, half * 0.09f, half * 0.045f), solid(ui::kInk));
    }
    return decal;
}

}  // namespace

glm::vec3 sphereDirection(float u, float v)
{
    const float lon = 2.0f * kPi * u;
    const float lat = kPi * (0.5f - v);
    // East (growing u) is to the right when the sphere is seen from outside with north up.
    return {std::cos(lat) * std::cos(lon), std::sin(lat), -std::cos(lat) * std::sin(lon)};
}

Image ballTexture(int number)
{
    const int w = kBallTextureWidth;
    const int h = kBallTextureHeight;
    Image tex(w, h);
    const Rgba white = ballColor(0);
    const Rgba colour = ballColor(number);
    const float texel = kPi / static_cast<float>(h);
    const bool numbered = number >= 1 && number <= 15;
    const Image decal = numbered ? numberDecal(number) : Image();
    const float planeHalf = std::tan(kNumberCircleRadius);

    struct Spot {
        glm::vec3 centre, east, north;
    };
    std::array<Spot, 2> circles{};
    for (std::size_t i = 0; i < 2; ++i) {
        const glm::vec3 c = sphereDirection(kNumberCircleU[i], 0.5f);
        const glm::vec3 north{0.0f, 1.0f, 0.0f};
        circles[i] = {c, glm::normalize(glm::cross(north, c)), north};
    }
    const std::array<glm::vec3, 6> cueDots{glm::vec3{1, 0, 0},  glm::vec3{-1, 0, 0}, glm::vec3{0, 1, 0},
                                           glm::vec3{0, -1, 0}, glm::vec3{0, 0, 1},  glm::vec3{0, 0, -1}};

    tex.generate([&](int x, int y) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        const glm::vec3 p = sphereDirection(u, v);
        const float lat = kPi * (0.5f - v);
        Rgba c = colour;
        if (number == 0) {
            for (const glm::vec3& dot : cueDots) {
                const float ang = std::acos(std::clamp(glm::dot(p, dot), -1.0f, 1.0f));
                c = mix(c, hex(0xc8202a), clamp01((kCueDotRadius - ang) / texel + 0.5f));
            }
            return c;
        }
        if (isStripe(number)) {
            c = mix(white, colour, clamp01((kStripeHalfAngle - std::abs(lat)) / texel + 0.5f));
        }
        if (!numbered) {
            return c;
        }
        for (const Spot& s : circles) {
            const float facing = glm::dot(p, s.centre);
            if (facing <= 0.5f) {
                continue;
            }
            const float ang = std::acos(std::min(facing, 1.0f));
            const float inside = clamp01((kNumberCircleRadius - ang) / texel + 0.5f);
            if (inside <= 0.0f) {
                continue;
            }
            c = mix(c, white, inside);
            // Gnomonic projection onto the circle's tangent plane: flat letters stay
            // undistorted on the ball, whatever the latitude.
            const float px = glm::dot(p, s.east) / facing;
            const float py = glm::dot(p, s.north) / facing;
            const float half = static_cast<float>(kDecalSize) * 0.5f;
            const Rgba ink = decal.sample(half + px / planeHalf * half, half - py / planeHalf * half);
            c = mix(c, Rgba{ink.r, ink.g, ink.b, 1.0f}, ink.a * inside);
        }
        return c;
    });
    return tex;
}

const Image& sharedBallTexture(int number)
{
    static std::array<Image, 16> cache;
    static std::mutex lock;
    const std::lock_guard guard(lock);
    Image& slot = cache[static_cast<std::size_t>(std::clamp(number, 0, 15))];
    if (slot.width() == 0) {
        slot = ballTexture(number);
    }
    return slot;
}

Image ballView(const Image& texture, int size, float u, float v)
{
    Image out(size, size);
    const glm::vec3 centre = sphereDirection(u, v);
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right = glm::cross(up, centre);
    if (glm::length(right) < 1e-4f) {
        right = {0.0f, 0.0f, -1.0f};
    }
    right = glm::normalize(right);
    up = glm::cross(centre, right);

    const float radius = static_cast<float>(size) * 0.5f - 1.0f;
    const float mid = static_cast<float>(size) * 0.5f;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.6f, 0.7f));
    const glm::vec3 halfway = glm::normalize(light + glm::vec3(0.0f, 0.0f, 1.0f));
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());

    out.generate([&](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - mid;
        const float dy = mid - (static_cast<float>(y) + 0.5f);
        const float dist = std::sqrt(dx * dx + dy * dy);
        const float coverage = clamp01(radius - dist + 0.5f);
        if (coverage <= 0.0f) {
            return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
        }
        glm::vec2 q{dx / radius, dy / radius};
        const float len = glm::length(q);
        if (len > 0.999f) {
            q *= 0.999f / len;
        }
        const glm::vec3 n{q.x, q.y, std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q)))};
        const glm::vec3 p = n.x * right + n.y * up + n.z * centre;
        float lon = std::atan2(-p.z, p.x);
        if (lon < 0.0f) {
            lon += 2.0f * kPi;
        }
        const float lat = std::asin(std::clamp(p.y, -1.0f, 1.0f));
        const Rgba albedo = texture.sample(lon / (2.0f * kPi) * tw, (0.5f - lat / kPi) * th, true);
        const float diffuse = std::max(0.0f, glm::dot(n, light));
        const float specular = std::pow(std::max(0.0f, glm::dot(n, halfway)), 70.0f);
        const float rim = std::pow(1.0f - n.z, 3.0f);
        const float lightK = 0.34f + 0.78f * diffuse - 0.18f * rim;
        Rgba c{albedo.r * lightK, albedo.g * lightK, albedo.b * lightK, coverage};
        // A broad soft sheen and a sharp highlight of the resin's gloss.
        const float sheen = 0.85f * specular + 0.10f * std::pow(std::max(0.0f, glm::dot(n, halfway)), 8.0f);
        c.r = clamp01(c.r + sheen);
        c.g = clamp01(c.g + sheen);
        c.b = clamp01(c.b + sheen);
        return c;
    });
    return out;
}

Image miniBallIcon(int number)
{
    // Seen from the top of the table, between the two number circles, so stripes show as a
    // band across white caps and solids as plain colour.
    return ballView(sharedBallTexture(number), kMiniBallSize, 0.0f, 0.5f);
}

}  // namespace assetgen

#pragma once

#include "assetgen/Image.h"

#include <glm/vec3.hpp>

namespace assetgen {

// Ball textures are equirectangular maps: column u runs once round the equator eastwards
// (seen from outside with north up, u grows to the right), row 0 is the north pole and the
// last row the south pole. The map is 2:1, so a texel spans the same angle both ways at the
// equator.
inline constexpr int kBallTextureWidth = 512;
inline constexpr int kBallTextureHeight = 256;
/// Angular radius of the white number circle (radians, about 21 degrees).
inline constexpr float kNumberCircleRadius = 0.37f;
/// Half the angular height of a stripe's band either side of the equator (about 33 degrees).
inline constexpr float kStripeHalfAngle = 0.58f;
/// Longitudes of the two number circles, as fractions of the map's width.
inline constexpr float kNumberCircleU[2] = {0.25f, 0.75f};
/// Side of a mini-map ball icon.
inline constexpr int kMiniBallSize = 32;

/// Direction on the unit sphere for a point of the map (u, v in [0, 1]).
glm::vec3 sphereDirection(float u, float v);

/// The texture of ball `number`, 0 (cue ball) to 15.
Image ballTexture(int number);

/// The texture of ball `number`, made once (by whichever thread asks first) and kept.
const Image& sharedBallTexture(int number);

/// A lit picture of the ball as seen from outside, looking at the point of the map (u, v),
/// with alpha outside the disc. Used for icons and for the balls drawn on menus and help pages.
Image ballView(const Image& texture, int size, float u, float v);

/// The mini map's top-view icon of ball `number`.
Image miniBallIcon(int number);

}  // namespace assetgen

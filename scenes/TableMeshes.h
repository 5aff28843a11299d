#pragma once
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <vector>

// Flat shapes and walls of the table, drawn and collided with alike. Outlines are points in the
// table plane as (x, z).
namespace pool::tablemesh {

/// Points on the circle of `radius` about `centre` from `fromDegrees` to `toDegrees` (either
/// direction, ends included), at most `maxStepDegrees` apart. 0 degrees is +x, 90 is +z.
std::vector<glm::vec2> arc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees,
                           float maxStepDegrees = 8.0f);

/// The simple polygon `outline` (either winding, no self-crossing) filled at height y, facing up
/// or down. Texture coordinates are x and z divided by `uvSize`.
platform::Mesh flat(const std::vector<glm::vec2>& outline, float y, bool up, float uvSize = 4.0f);

/// A vertical wall along `path` from y0 to y1, facing the left of the walking direction
/// (as seen from above, +x right and +z ahead) or its right. u runs along the path.
platform::Mesh wall(const std::vector<glm::vec2>& path, float y0, float y1, bool faceLeft, bool closed = false,
                    float uvSize = 4.0f);

/// A convex outline extruded from y0 to y1: sides facing out, a top facing up, no bottom.
platform::Mesh prism(const std::vector<glm::vec2>& outline, float y0, float y1, float uvSize = 4.0f);

/// The prism with the top edge of its first side (outline[0] to outline[1]) rounded over
/// `radius`: a quarter round from the top down to that side's face. For drawing only.
platform::Mesh roundedPrism(const std::vector<glm::vec2>& outline, float y0, float y1, float radius,
                            float uvSize = 4.0f);

/// One mesh made of several.
platform::Mesh merge(const std::vector<platform::Mesh>& parts);

/// Twice the signed area of the outline in the (x, z) plane (positive: counter-clockwise with
/// +x right and +z up on paper).
float signedArea2(const std::vector<glm::vec2>& outline);

}  // namespace pool::tablemesh

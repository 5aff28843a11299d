#pragma once

#include "assetgen/Sdf.h"

namespace assetgen::icon {

// Flat icon shapes for buttons. Each fits a square of side `s` centred on `c` and is painted
// by the caller (usually white with a soft shadow).

/// Bold straight arrow pointing left (dir = -1) or right (dir = +1).
Sdf arrow(glm::vec2 c, float s, float dir);
/// Curved arrow turning anticlockwise (dir = -1) or clockwise (dir = +1), for the aim turn.
Sdf turnArrow(glm::vec2 c, float s, float dir);
/// Magnifying glass with a plus (zoom in) or a minus (zoom out) in the lens.
Sdf magnifier(glm::vec2 c, float s, bool plus);
/// Cue striking a ball, with motion lines.
Sdf cueHit(glm::vec2 c, float s);
/// Loudspeaker; with sound waves or, when muted, a cross.
Sdf speaker(glm::vec2 c, float s, bool on);
/// Cog wheel.
Sdf gear(glm::vec2 c, float s);
/// Circular arrow.
Sdf reload(glm::vec2 c, float s);
/// House.
Sdf home(glm::vec2 c, float s);
/// Play triangle.
Sdf play(glm::vec2 c, float s);
/// Speech bubble with lines of text.
Sdf bubble(glm::vec2 c, float s);
/// Top view of a small table with six pockets.
Sdf miniTable(glm::vec2 c, float s);
/// Cuts a diagonal gap through `shape` and lays a bar in it: the "switched off" form.
Sdf struckThrough(Sdf shape, glm::vec2 c, float s);
/// Five-pointed star of outer radius r.
Sdf star(glm::vec2 c, float r);
/// Trophy cup.
Sdf trophy(glm::vec2 c, float s);
/// Arrow bent back to the left, for "back".
Sdf back(glm::vec2 c, float s);
/// Calendar page.
Sdf calendar(glm::vec2 c, float s);
/// Stopwatch.
Sdf stopwatch(glm::vec2 c, float s);
/// Three bars of rising height (a ranking podium).
Sdf podium(glm::vec2 c, float s);
/// A finger tip pressing (a circle with a ring), for touch hints.
Sdf touch(glm::vec2 c, float s);
/// Camera body with lens.
Sdf camera(glm::vec2 c, float s);
/// Eye, for the free view.
Sdf eye(glm::vec2 c, float s);

}  // namespace assetgen::icon

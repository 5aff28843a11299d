#pragma once

#include "assetgen/Wave.h"

namespace assetgen {

/// Two resin balls knocking together: a short bright click (about 80 ms).
Wave ballHitSound();
/// A ball dropping into a pocket: a hollow thud followed by a rattle (about 400 ms).
Wave ballInSound();
/// The cue's leather tip striking the cue ball: a short soft knock (about 100 ms).
Wave cueStrikeSound();
/// A short click for menu buttons.
Wave menuClickSound();

/// Length of the music loop in seconds: eight bars at 80 beats per minute.
inline constexpr float kMusicSeconds = 24.0f;
/// Calm background music (electric-piano arpeggios over pads and bass) whose end runs
/// seamlessly into its beginning.
Wave musicLoop();

}  // namespace assetgen

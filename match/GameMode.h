#pragma once

namespace pool {

/// The two rule sets. The stored "billiard" value is decoded here and nowhere else.
inline constexpr int kEightBall = 8;
inline constexpr int kNineBall = 9;

/// "billiard" of 8 or less (nothing stored reads 0) is eight-ball; 9 or more is nine-ball.
constexpr int decodeGameType(int storedBilliard) { return storedBilliard >= kNineBall ? kNineBall : kEightBall; }

/// "isTime" of 1 or more is the time trial; 0 or less is practice.
constexpr bool decodeTimeTrial(int storedIsTime) { return storedIsTime >= 1; }

}  // namespace pool

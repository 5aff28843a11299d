#pragma once

namespace pool::prefkeys {

// The only persistent state of the game; an absent key reads 0 or "".
inline constexpr const char* billiard = "billiard";            // game type: 8 eight-ball, 9 nine-ball
inline constexpr const char* isTime = "isTime";                // 0 practice, 1 time trial
inline constexpr const char* IsSoundOn = "IsSoundOn";          // reversed: 1 sound off, 0 sound on
inline constexpr const char* offMusic = "offMusic";            // 1 music off
inline constexpr const char* offEffect = "offEffect";          // 1 sound effects off
inline constexpr const char* gameData = "gameData";            // eight-ball time-trial records
inline constexpr const char* gameDataBasic = "gameDataBasic";  // records of every other game type
inline constexpr const char* tableFeel = "tableFeel";          // 0 (or absent) Classic, 1 Real

}  // namespace pool::prefkeys

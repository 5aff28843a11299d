#pragma once
#include "foundation/BallList.h"
#include "foundation/ConstOfGame.h"
#include "match/GameMode.h"
#include "match/TableFeel.h"

#include "platform/core/RunState.h"

#include <glm/glm.hpp>

#include <optional>

namespace platform {
class Component;
class Device;
class Engine;
class Prefs;
}  // namespace platform

namespace pool {

/// Where the turn stands. Aiming: every ball rests and the player may aim and strike. Striking:
/// the cue's animation runs. Rolling: the balls move and the referee judges them. Over: the
/// match has its outcome; nothing aims or strikes until the next match.
enum class TurnPhase { Aiming, Striking, Rolling, Over };

/// The running match: the values the game scene's components share. One per engine, reached
/// through Match::of; it outlives scene loads, so every path that leaves or reloads the game
/// scene calls resetAllStaticData first. The player's mini-map choice and the drag factors are
/// kept for the whole run.
class Match : public platform::RunState {
public:
    static Match& of(platform::Engine& engine);
    static Match& of(const platform::Component& component);

    BallList BallGroup_ONE_EIGHT;  // eight-ball: balls 1-7 on the table
    BallList BallGroup_TWO_EIGHT;  // eight-ball: balls 9-15 on the table
    BallList BallGroup_ONE_NINE;   // nine-ball: object balls but the 8 on the table
    BallList BallGroup_TOTAL;      // every ball on the table, the cue ball at index 0
    int ballInNum = 0;             // numbered balls pocketed; never the 8 or the cue ball
    float totalRotation = 0.0f;    // aim heading, degrees: the stroke leaves along (sin, 0, cos)
    TurnPhase phase = TurnPhase::Aiming;

    int curCam = 1;               // 0 top view, 1 behind the cue, 2 free view
    glm::vec3 prePosition{0.0f};  // pointer pixels at the last applied step of a drag
    bool touchFlag = true;        // the press in progress may turn the camera

    int tipIndex = 0;                                // wording index of the tip line, 0 to 4
    int restBars = ConstOfGame::POWER_STEPS;         // stroke power, 1 to 22 lit bars
    int showTime = ConstOfGame::TIME_TRIAL_SECONDS;  // seconds left in a time trial; 720 when no countdown runs

    bool isMiniMap = true;  // the player's choice, kept from match to match in one run
    int kitBallNum = 0;     // eight-ball group: 0 none yet, 1 the balls 1-7, 2 the balls 9-15
    int strokesPlayed = 0;  // strokes of this match so far
    int firstContact = -1;  // the ball the cue ball touched first in this stroke; -1 none yet

    /// Pixels of drag per degree of turn (x) and tilt (y); see setUpScreenFactors.
    float SCALEX = 4.0f;
    float SCALEY = 4.0f;

    /// The aiming phase.
    bool TOTAL_FLAG() const { return phase == TurnPhase::Aiming; }
    /// The cue's animation runs.
    bool isStartAction() const { return phase == TurnPhase::Striking; }
    /// An outcome has been declared.
    bool isOver() const { return phase == TurnPhase::Over; }

    /// The game type of this match, 8 or 9: the stored "billiard" decoded once per match.
    int gameType(const platform::Prefs& prefs);
    /// The match is a time trial: the stored "isTime" decoded once per match.
    bool isTimeTrial(const platform::Prefs& prefs);
    bool isEightBall(const platform::Prefs& prefs) { return gameType(prefs) == kEightBall; }
    /// How this match's table plays: `--table` for the run if given, else the stored
    /// "tableFeel", decoded once per match (a change takes effect with the next rack).
    TableFeel tableFeel(const platform::Prefs& prefs);
    /// The feel the command line asked for; kept across matches until the player chooses one.
    std::optional<TableFeel> tableFeelForRun;
    /// The feel the next rack will have: the run's, else the stored one.
    TableFeel chosenTableFeel(const platform::Prefs& prefs) const;
    /// The player's choice: stored under "tableFeel" (it replaces the command line's for the
    /// rest of the run); the match under way keeps its own until the next rack.
    void chooseTableFeel(platform::Prefs& prefs, TableFeel feel);

    /// Takes the drag factors from the screen, again only when the screen's size changed.
    void setUpScreenFactors(const platform::Device& device);

    /// Returns the match to its start values, before a scene is (re)loaded. Keeps tipIndex (set
    /// at each match start), isMiniMap, the run's table feel and the drag factors.
    void resetAllStaticData();

private:
    void readMode(const platform::Prefs& prefs);

    bool m_modeRead = false;
    int m_gameType = kEightBall;
    bool m_timeTrial = false;
    bool m_feelRead = false;
    TableFeel m_tableFeel = TableFeel::Classic;
    int m_factorsWidth = -1;
    int m_factorsHeight = -1;
};

}  // namespace pool

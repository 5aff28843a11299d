#pragma once
#include "match/Outcome.h"
#include "match/TableLayout.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Hook.h"

#include <glm/glm.hpp>

#include <vector>

namespace pool {

class Match;
class Result;

/// The referee: judges the balls the pockets mark, declares wins and losses, and once every
/// ball rests re-spots a pocketed cue ball, settles the player's group and reopens aiming.
class Logic : public platform::Component {
public:
    bool isEightMode = true;
    bool isJudgeOver = false;
    bool resetPositionFlag = false;
    // Set in the scene.
    platform::Ref<platform::GameObject> cue;
    platform::Ref<platform::GameObject> line;
    platform::Ref<platform::GameObject> assistBall;
    platform::Ref<platform::GameObject> cueObject;
    platform::Ref<platform::GameObject> cueBall;

    glm::vec3 cuePosition{0.0f};  // the cue ball where the last stroke began
    std::vector<platform::Ref<platform::GameObject>> ballNeedRemove;
    float t = 0.0f;  // progress of the cue's glide back to the cue ball
    platform::Ref<Result> result;
    /// A pocketed cue ball was put back on its spot and the aim turned home; the camera rig
    /// returns its views to the home framing.
    platform::Hook<> cueReset;
    /// Something the player should know after a stroke (or before the first): the HUD shows it.
    platform::Hook<Notice> noticed;

    void start() override;
    void update() override;

    /// The spot for a pocketed cue ball: its own spot, or the nearest place along the table's
    /// long axis where it touches no ball.
    static glm::vec3 freeSpot(glm::vec3 spot, const std::vector<glm::vec3>& others);
    /// Where a pocketed cue ball waits, hidden and still, until it is re-spotted: on the catch
    /// under the middle of the table, clear of every hole.
    static constexpr glm::vec3 kCueBallWaits{0.0f, TableLayout::kCatchTop + TableLayout::kBallRadius, 0.0f};
    /// Traces "rest": every ball on the table and where it stands, as aiming begins.
    static void traceRest(const Match& match);

private:
    void judgeEight();
    void judgeNine();
    void pocketCueBall(platform::GameObject& ball);
    void removeBall(platform::GameObject& ball, int id);
    void declare(bool won, EndReason why, int ball);
    void notify(Notice notice);
    void noticesAtTurnEnd(bool respotted, int groupBefore);
    void setTip(int tip);
    void afterBallStopCallback();
    void setData();
    void resetData();

    bool m_rulesTold = false;
    std::vector<int> m_droppedThisStroke;  // numbered balls judged since the last turn end
};

}  // namespace pool

#include "table/Logic.h"
#include "foundation/ConstOfGame.h"
#include "match/Match.h"
#include "match/TableLayout.h"
#include "table/BallScript.h"
#include "table/Result.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Trace.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace pool {
namespace {

// Squared, so the limit of 0.01 in update means a speed of 0.1. A ball without a body counts as at
// rest.
float squaredSpeed(platform::GameObject& ball)
{
    platform::RigidBody* body = ball.getComponent<platform::RigidBody>();
    if (!body) return 0.0f;
    const glm::vec3 v = body->velocity();
    return glm::dot(v, v);
}

// Which group a numbered ball of eight-ball belongs to: 1 the balls 1-7, 2 the balls 9-15, 0 the 8.
int groupOf(int id) { return id >= 1 && id <= 7 ? 1 : id >= 9 && id <= 15 ? 2 : 0; }

}  // namespace

void Logic::start()
{
    result = getComponent<Result>();
    if (platform::GameObject* ball = cueBall.get()) cuePosition = ball->transform().position();
    isEightMode = Match::of(*this).isEightBall(engine().prefs());
    resetPositionFlag = false;
    // Nine-ball has no groups to settle.
    isJudgeOver = !isEightMode;
    ballNeedRemove.clear();
    m_rulesTold = false;
    m_droppedThisStroke.clear();
}

void Logic::update()
{
    Match& match = Match::of(*this);
    // In the first aiming frame, when every listener is connected: what ends a match, which
    // catches new players out in practice as much as against the clock.
    if (!m_rulesTold && match.TOTAL_FLAG()) {
        m_rulesTold = true;
        notify({NoticeKind::Rules, isEightMode ? 8 : 9});
    }
    BallList& total = match.BallGroup_TOTAL;
    for (int i = 0; i < total.Count(); ++i) {
        platform::GameObject* ball = total[i];
        if (!ball) continue;
        BallScript* script = ball->getComponent<BallScript>();
        if (script && script->isAlowRemove) ballNeedRemove.emplace_back(*ball);
    }
    if (isEightMode) {
        judgeEight();
    } else {
        judgeNine();
    }
    // A declared outcome disables the referee: the match is over, so no turn end may reopen
    // aiming (or re-spot the cue ball) in the frame that decided it.
    if (!enabled()) return;

    if (match.phase != TurnPhase::Rolling) return;
    for (int i = 1; i < total.Count(); ++i) {
        platform::GameObject* ball = total[i];
        // An object ball at exactly 0.01 counts as at rest.
        if (ball && squaredSpeed(*ball) > ConstOfGame::REST_SQUARED_SPEED) return;
    }
    if (resetPositionFlag) {
        afterBallStopCallback();
        return;
    }
    platform::GameObject* cue = total.Count() > 0 ? total[0] : nullptr;
    if (cue && squaredSpeed(*cue) < ConstOfGame::REST_SQUARED_SPEED) afterBallStopCallback();
}

void Logic::setTip(int tip)
{
    Match& match = Match::of(*this);
    // The judges ask for tip 4 on every frame while a list is empty; this keeps the trace to one
    // event per change.
    if (match.tipIndex == tip) return;
    match.tipIndex = tip;
    platform::trace::event("tip", {{"tip", tip}});
}

void Logic::declare(bool won, EndReason why, int ball)
{
    platform::trace::event("declared", {{"won", won}});
    Result* referee = result.get();
    if (!referee) return;
    if (won) {
        referee->goVectorScene(why);
    } else {
        referee->goLoseScene(why, ball);
    }
}

void Logic::notify(Notice notice)
{
    platform::trace::event("notice", {{"notice", std::string(noticeWord(notice.kind))}, {"ball", notice.ball}});
    noticed.emit(notice);
}

void Logic::noticesAtTurnEnd(bool respotted, int groupBefore)
{
    const Match& match = Match::of(*this);
    if (respotted) notify({NoticeKind::CueBallRespotted, 0});
    if (isEightMode && groupBefore == 0 && match.kitBallNum != 0) {
        notify({NoticeKind::GroupSet, match.kitBallNum});
        // On the open table it cost nothing; from now on the same ball would end the match.
        for (int id : m_droppedThisStroke) {
            if (groupOf(id) != 0 && groupOf(id) != match.kitBallNum) {
                notify({NoticeKind::OtherGroupDropped, id});
                break;
            }
        }
    }
    // Solo play has no fouls, so only a player who holds a group learns of a wrong first touch:
    // a ball of the other group, or the 8 while their group still stands.
    if (isEightMode && groupBefore != 0 && match.firstContact > 0) {
        const int hit = match.firstContact;
        const BallList& own = groupBefore == 1 ? match.BallGroup_ONE_EIGHT : match.BallGroup_TWO_EIGHT;
        const bool wrong = hit == 8 ? !own.empty() : groupOf(hit) != groupBefore;
        if (wrong) notify({NoticeKind::WrongFirstContact, hit});
    }
    m_droppedThisStroke.clear();
}

// Unlike an object ball, the cue ball is neither destroyed nor taken out of the total: it keeps
// entry 0, and setData brings it back once the others rest.
void Logic::pocketCueBall(platform::GameObject& ball)
{
    // A hidden cue ball lying in the catch is marked again each frame; say it once.
    if (!resetPositionFlag) platform::trace::event("judged", {{"ball", 0}});
    resetPositionFlag = true;
    if (BallScript* script = ball.getComponent<BallScript>()) script->isAlowRemove = false;
    platform::showRenderer(&ball, false);
    // It waits on the catch under the middle of the table, clear of every hole: left under its
    // pocket's shaft, a ball that followed it into the same pocket came to rest on it, wedged
    // in the shaft, and never reached the catch.
    ball.transform().setPosition(kCueBallWaits);
    if (platform::RigidBody* body = ball.getComponent<platform::RigidBody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

void Logic::removeBall(platform::GameObject& ball, int id)
{
    platform::trace::event("judged", {{"ball", id}});
    m_droppedThisStroke.push_back(id);
    Match::of(*this).BallGroup_TOTAL.Remove(&ball);
    engine().destroy(ball);
}

void Logic::judgeEight()
{
    Match& match = Match::of(*this);
    BallList& solids = match.BallGroup_ONE_EIGHT;
    BallList& stripes = match.BallGroup_TWO_EIGHT;
    if (solids.empty() || stripes.empty()) setTip(4);

    // Last collected first: balls that drop in one stroke are judged in reverse rack order.
    for (auto it = ballNeedRemove.rbegin(); it != ballNeedRemove.rend(); ++it) {
        platform::GameObject* ball = it->get();
        if (!ball) continue;
        BallScript* script = ball->getComponent<BallScript>();
        const int id = script ? script->ballId : 0;
        if (id == 0) {
            pocketCueBall(*ball);
        } else if (id >= 1 && id <= 7) {
            solids.Remove(ball);
            removeBall(*ball, id);
            match.ballInNum += 1;
            if (match.kitBallNum == 2) declare(false, EndReason::OtherGroup, id);
        } else if (id == 8) {
            removeBall(*ball, id);
            const bool won = solids.empty() || stripes.empty();
            declare(won, won ? EndReason::Cleared : EndReason::EarlyEight, id);
        } else {
            stripes.Remove(ball);
            removeBall(*ball, id);
            match.ballInNum += 1;
            if (match.kitBallNum == 1) declare(false, EndReason::OtherGroup, id);
        }
    }
    ballNeedRemove.clear();
}

void Logic::judgeNine()
{
    Match& match = Match::of(*this);
    BallList& objectBalls = match.BallGroup_ONE_NINE;
    if (objectBalls.empty()) setTip(4);

    for (auto it = ballNeedRemove.rbegin(); it != ballNeedRemove.rend(); ++it) {
        platform::GameObject* ball = it->get();
        if (!ball) continue;
        BallScript* script = ball->getComponent<BallScript>();
        const int id = script ? script->ballId : 0;
        if (id == 8) {
            removeBall(*ball, id);
            const bool won = objectBalls.empty();
            declare(won, won ? EndReason::Cleared : EndReason::EightNotLast, id);
        } else if (id == 0) {
            pocketCueBall(*ball);
        } else {
            setTip(3);
            objectBalls.Remove(ball);
            removeBall(*ball, id);
            match.ballInNum += 1;
        }
    }
    ballNeedRemove.clear();
}

// Called again on every frame at rest until setData changes the phase, which is what lets the
// glide below advance step by step. With curCam other than 1 there is no glide.
void Logic::afterBallStopCallback()
{
    if (Match::of(*this).curCam != 1) {
        setData();
        return;
    }
    if (resetPositionFlag) {
        // setData comes first, so that cueReset goes out when the cue ball, the cue and the phase
        // are already in place.
        setData();
        resetData();
        return;
    }
    // Half the frame time per frame makes the glide last two seconds; the cap keeps a long frame
    // from carrying the cue past the ball.
    t = std::min(t + engine().device().deltaTime() * 0.5f, 1.0f);
    // 120 steps of 1/120 add up to a hair under 1 in floats; without this the glide would
    // take one frame more than its two seconds.
    if (1.0f - t < 1e-4f) t = 1.0f;
    platform::GameObject* object = cueObject.get();
    platform::GameObject* ball = cueBall.get();
    if (object && ball) object->transform().setPosition(glm::mix(cuePosition, ball->transform().position(), t));
    if (t >= 1.0f) {
        setData();
        t = 0.0f;
    }
}

// Keeps x fixed and works out which stretch of z each nearby ball blocks. A ball at the same x and
// 0.3 further along z blocks offsets -0.71 to 1.31, so the spot moves by -0.71. Height plays no
// part, and if no candidate is free the original spot comes back.
glm::vec3 Logic::freeSpot(glm::vec3 spot, const std::vector<glm::vec3>& others)
{
    // Two radii apart, and a hair more so that the physics sees no contact at all.
    constexpr float kClearance = 1.0f + 0.01f;
    struct Span {
        float from, to;
    };
    std::vector<Span> blocked;
    for (const glm::vec3& other : others) {
        const float dx = other.x - spot.x;
        if (std::abs(dx) >= kClearance) continue;
        const float half = std::sqrt(kClearance * kClearance - dx * dx);
        blocked.push_back({other.z - half, other.z + half});
    }
    auto isFree = [&](float z) {
        if (std::abs(z) > TableLayout::kBedHalfZ) return false;
        // The comparisons are strict so that the ends of a stretch count as free; they are the
        // candidates tried below.
        return std::none_of(blocked.begin(), blocked.end(), [z](const Span& s) { return z > s.from && z < s.to; });
    };
    if (isFree(spot.z)) return spot;
    float best = spot.z;
    float bestDistance = INFINITY;
    // Moving away from a blocked spot, the first free place is the end of some stretch, so no
    // other z needs testing.
    for (const Span& s : blocked) {
        for (float z : {s.from, s.to}) {
            if (isFree(z) && std::abs(z - spot.z) < bestDistance) {
                bestDistance = std::abs(z - spot.z);
                best = z;
            }
        }
    }
    return {spot.x, spot.y, best};
}

void Logic::setData()
{
    Match& match = Match::of(*this);
    platform::GameObject* ball = cueBall.get();
    const bool respotted = resetPositionFlag && ball;
    const int groupBefore = match.kitBallNum;
    if (resetPositionFlag && ball) {
        resetPositionFlag = false;
        std::vector<glm::vec3> others;
        const BallList& total = match.BallGroup_TOTAL;
        for (int i = 0; i < total.Count(); ++i) {
            if (total[i] && total[i] != ball) others.push_back(total[i]->transform().position());
        }
        const glm::vec3 spot = freeSpot(ConstOfGame::CUEBALL_POSITION, others);
        ball->transform().setPosition(spot);
        if (platform::RigidBody* body = ball->getComponent<platform::RigidBody>()) body->setVelocity(glm::vec3(0.0f));
        platform::showRenderer(ball, true);
        platform::trace::event("respotted", {{"x", static_cast<double>(spot.x)}, {"z", static_cast<double>(spot.z)}});
    }
    if (!isJudgeOver) {
        const int a = match.BallGroup_ONE_EIGHT.Count();
        const int b = match.BallGroup_TWO_EIGHT.Count();
        if (a == b) {
            match.kitBallNum = 0;
            setTip(0);
        } else if (a < b) {
            match.kitBallNum = 1;
            isJudgeOver = true;
            setTip(1);
            platform::trace::event("group", {{"group", 1}});
        } else {
            match.kitBallNum = 2;
            isJudgeOver = true;
            setTip(2);
            platform::trace::event("group", {{"group", 2}});
        }
    }
    if (platform::GameObject* object = cueObject.get(); object && ball) {
        object->transform().setPosition(ball->transform().position());
    }
    platform::showRenderer(cue.get(), true);
    platform::showRenderer(line.get(), true);
    noticesAtTurnEnd(respotted, groupBefore);
    match.phase = TurnPhase::Aiming;
    platform::trace::event("aiming");
    traceRest(match);
}

void Logic::traceRest(const Match& match)
{
    // Leaves before the list is built, so a run without tracing pays nothing for it.
    if (!platform::trace::enabled()) return;
    platform::trace::Records balls;
    for (const auto& entry : match.BallGroup_TOTAL) {
        const platform::GameObject* ball = entry.get();
        const BallScript* script = ball ? ball->getComponent<BallScript>() : nullptr;
        if (!script) continue;
        const glm::vec3 p = ball->transform().position();
        balls.push_back({{"ball", script->ballId}, {"x", p.x}, {"z", p.z}});
    }
    platform::trace::event("rest", {{"balls", std::move(balls)}});
}

void Logic::resetData()
{
    Match::of(*this).totalRotation = 0.0f;
    if (platform::GameObject* object = cueObject.get()) {
        // The four parts are not of unit length; as a rotation they stand for 2 * atan(1 / 13),
        // about 9 degrees about x.
        object->transform().setRotation(platform::quatXYZW(1.0f, 0.0f, 0.0f, 13.0f));
    }
    cueReset.emit();
}

}  // namespace pool

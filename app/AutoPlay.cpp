#include "app/AutoPlay.h"

#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "match/Match.h"
#include "match/Stroke.h"
#include "scenes/Table.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/PowerBar.h"
#include "table/BallScript.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/math/Transform.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pool {
namespace {

using Kind = platform::InputEvent::Kind;

// A person looks at the table before playing, and the balls are seen to rest.
constexpr int kThinkFrames = 30;
// Drags start here, clear of the bar, the buttons and the HUD, and turn at most this far in a
// frame; a gesture ends before the finger would leave the middle of the screen.
constexpr glm::vec2 kDragStart{400.0f, 250.0f};
constexpr float kDragLeft = 170.0f;
constexpr float kDragRight = 640.0f;
constexpr float kMostPerMove = 6.0f;  // degrees
// Below this the heading is taken as reached, degrees; a drag cannot place it closer by much.
constexpr float kHeadingTolerance = 0.02f;
constexpr int kTurnTries = 4;

// A rolling ball loses 1.2 % of its speed each frame at 60 frames a second: from speed v it
// runs about v / (60 x 0.012) before it stops.
constexpr float kRunPerSpeed = 1.0f / (60.0f * 0.012f);
// The softest stroke it plays.
constexpr int kSoftestBars = 4;
// Two balls' centres at contact; paths keep a little more than that from other balls.
constexpr float kContact = 1.0f;
constexpr float kClearance = 1.08f;
constexpr float kWidestCut = 72.0f;  // degrees

struct Ball {
    int id;
    glm::vec2 p;  // (x, z)
};

float wrapDegrees(float d)
{
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float headingTo(glm::vec2 from, glm::vec2 to) { return glm::degrees(std::atan2(to.x - from.x, to.y - from.y)); }

// The distance of q from the segment a-b.
float segmentDistance(glm::vec2 a, glm::vec2 b, glm::vec2 q)
{
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(a + t * ab - q);
}

bool pathClear(glm::vec2 a, glm::vec2 b, const std::vector<Ball>& balls, int skipA, int skipB)
{
    for (const Ball& o : balls) {
        if (o.id == skipA || o.id == skipB) continue;
        if (segmentDistance(a, b, o.p) < kClearance) return false;
    }
    return true;
}

// Where a ball must be sent to drop: the mouth of each hole on the bed's edge.
std::vector<glm::vec2> pocketMouths()
{
    std::vector<glm::vec2> mouths;
    for (const TableLayout::Pocket& pocket : TableLayout::pockets()) {
        const glm::vec2 c = pocket.centre;
        const bool side = std::abs(c.y) < 1.0f;
        mouths.push_back(side ? glm::vec2(std::copysign(6.45f, c.x), 0.0f)
                              : glm::vec2(std::copysign(6.25f, c.x), std::copysign(12.45f, c.y)));
    }
    return mouths;
}

// The power that sends the cue ball `toContact` to the contact and the struck ball, cut by
// `cut`, on `onward` to the pocket, with some to spare.
int powerFor(float toContact, float onward, float cosCut, TableFeel feel)
{
    float speed = 0.0f;
    if (feel == TableFeel::Classic) {
        const float struck = (onward / kRunPerSpeed + 1.0f) / std::max(cosCut * 0.9f, 0.3f);
        speed = 1.05f * (toContact / kRunPerSpeed + struck);
    } else {
        // The Real cloth takes the same speed off every second: from v a ball runs v² / 2a. The
        // cue ball leaves sliding and rolls at 5/7 of its speed.
        const float a = 2.0f * BallScript::rollingResistance();
        const float struck = std::sqrt(1.0f + a * onward) / std::max(cosCut * 0.9f, 0.3f);
        speed = 1.05f * 1.4f * std::sqrt(struck * struck + a * toContact);
    }
    for (int bars = kSoftestBars; bars <= ConstOfGame::POWER_STEPS; ++bars) {
        if (strokeSpeed(bars, feel) >= speed) return bars;
    }
    return ConstOfGame::POWER_STEPS;
}

}  // namespace

AutoPlay::AutoPlay(platform::Engine& engine, unsigned seed, bool quitWhenOver)
    : m_engine(engine), m_random(seed), m_quitWhenOver(quitWhenOver)
{}

std::vector<float> AutoPlay::turnSteps(float degrees)
{
    if (std::abs(degrees) < 0.005f) return {};
    // The rig takes a drag step only past one degree: a small turn goes out and comes back.
    if (std::abs(degrees) < 2.0f) {
        const float out = degrees >= 0.0f ? 3.0f : -3.0f;
        return {degrees + out, -out};
    }
    const int moves = static_cast<int>(std::ceil(std::abs(degrees) / kMostPerMove));
    return std::vector<float>(static_cast<std::size_t>(moves), degrees / static_cast<float>(moves));
}

bool AutoPlay::inGame() const
{
    return m_engine.activeSceneName() == "GameScene" && m_engine.find("AllScript") &&
           Match::of(m_engine).BallGroup_TOTAL.Count() > 0;
}

glm::vec2 AutoPlay::pixels(glm::vec2 design) const
{
    const platform::Device& device = m_engine.device();
    const glm::vec3 gui = platform::transformPoint(ConstOfMenu::getMatrix(device), {design, 0.0f});
    // The GUI counts y from the top, pointer pixels from the bottom.
    return {gui.x, static_cast<float>(device.screenHeight) - gui.y};
}

platform::InputEvent AutoPlay::pointer(Kind kind, glm::vec2 pixel) const
{
    platform::InputEvent e;
    e.kind = kind;
    e.position = pixel;
    return e;
}

void AutoPlay::press(glm::vec2 design, int heldFrames)
{
    const glm::vec2 p = pixels(design);
    m_frames.push_back({pointer(Kind::PointerDown, p)});
    for (int i = 1; i < heldFrames; ++i) m_frames.push_back({});
    m_frames.push_back({pointer(Kind::PointerUp, p)});
    m_frames.push_back({});
}

void AutoPlay::planTurn(float degrees)
{
    const float perDegree = Match::of(m_engine).SCALEX;
    const glm::vec2 start = pixels(kDragStart);
    const float left = pixels({kDragLeft, kDragStart.y}).x;
    const float right = pixels({kDragRight, kDragStart.y}).x;
    glm::vec2 finger = start;
    bool down = false;
    for (float step : turnSteps(degrees)) {
        const float dx = step * perDegree;
        if (down && (finger.x + dx < left || finger.x + dx > right)) {
            m_frames.push_back({pointer(Kind::PointerUp, finger)});
            down = false;
        }
        if (!down) {
            // Start on the side the drag leaves from, so one gesture goes as far as it can.
            finger = {dx > 0.0f ? left : dx < 0.0f ? right : start.x, start.y};
            m_frames.push_back({pointer(Kind::PointerDown, finger)});
            down = true;
        }
        finger.x += dx;
        m_frames.push_back({pointer(Kind::PointerMove, finger)});
    }
    if (down) m_frames.push_back({pointer(Kind::PointerUp, finger)});
    m_frames.push_back({});
}

void AutoPlay::planPower(int bars)
{
    const platform::Device& device = m_engine.device();
    // The bar's steps are 10 design units from the top (22) down; press in the middle of one.
    const int steps = ConstOfGame::POWER_STEPS;
    const float y = 125.0f + static_cast<float>(steps - std::clamp(bars, 1, steps)) * 10.0f + 5.0f;
    press({PowerBar::offsetFor(device.screenWidth, device.screenHeight) + 25.0f, y}, 2);
}

void AutoPlay::planGo()
{
    const platform::GuiRect go = GameLayer::buttonRect(GameLayer::Go);
    press({go.x + go.width * 0.5f, go.y + go.height * 0.5f}, 1);
}

std::optional<AutoPlay::Shot> AutoPlay::choose()
{
    Match& match = Match::of(m_engine);
    const bool eightBall = match.isEightBall(m_engine.prefs());
    const TableFeel feel = match.tableFeel(m_engine.prefs());
    std::vector<Ball> balls;
    std::optional<glm::vec2> cue;
    for (const auto& entry : match.BallGroup_TOTAL) {
        const platform::GameObject* object = entry.get();
        const BallScript* script = object ? object->getComponent<BallScript>() : nullptr;
        if (!script) continue;
        const glm::vec3 p = object->transform().position();
        if (script->ballId == 0) {
            cue = glm::vec2(p.x, p.z);
        } else {
            balls.push_back({script->ballId, {p.x, p.z}});
        }
    }
    if (!cue || balls.empty()) return std::nullopt;

    // The referee's rules: which balls may be pocketed now without losing.
    auto legal = [&](int id) {
        if (!eightBall) return id != 8 || match.BallGroup_ONE_NINE.empty();
        switch (match.kitBallNum) {
        case 0: return id != 8;
        case 1: return match.BallGroup_ONE_EIGHT.empty() ? id == 8 : id >= 1 && id <= 7;
        default: return match.BallGroup_TWO_EIGHT.empty() ? id == 8 : id >= 9 && id <= 15;
        }
    };
    const float widest = std::cos(glm::radians(kWidestCut));

    std::optional<Shot> best;
    float bestScore = -1.0f;
    for (const Ball& target : balls) {
        if (!legal(target.id)) continue;
        for (glm::vec2 mouth : pocketMouths()) {
            const glm::vec2 onward = mouth - target.p;
            const float onwardLength = glm::length(onward);
            if (onwardLength < 0.01f) continue;
            const glm::vec2 u = onward / onwardLength;
            // The ghost ball: where the cue ball's centre must be at contact.
            const glm::vec2 ghost = target.p - u * kContact;
            if (!BallScript::onBed(ghost.x, ghost.y)) continue;
            const glm::vec2 run = ghost - *cue;
            const float runLength = glm::length(run);
            if (runLength < 0.2f) continue;
            const float cosCut = glm::dot(run / runLength, u);
            if (cosCut < widest) continue;
            if (!pathClear(*cue, ghost, balls, target.id, -1)) continue;
            if (!pathClear(target.p, mouth, balls, target.id, -1)) continue;
            const float score =
                cosCut * cosCut * 10.0f / (runLength + 2.0f * onwardLength + 5.0f) + m_random.realIn(0.0f, 0.02f);
            if (score > bestScore) {
                bestScore = score;
                best = Shot{headingTo(*cue, ghost), powerFor(runLength, onwardLength, cosCut, feel), target.id};
            }
        }
    }
    if (best) return best;

    // No pot in sight: strike the nearest legal ball full, hard enough to move the table on.
    const Ball* nearest = nullptr;
    bool nearestClear = false;
    for (const Ball& target : balls) {
        if (!legal(target.id)) continue;
        const bool clear = pathClear(*cue, target.p, balls, target.id, -1);
        const float d = glm::distance(*cue, target.p);
        if (!nearest || (clear && !nearestClear) || (clear == nearestClear && d < glm::distance(*cue, nearest->p))) {
            nearest = &target;
            nearestClear = clear;
        }
    }
    if (!nearest) return std::nullopt;
    return Shot{headingTo(*cue, nearest->p), m_random.intIn(12, 17), nearest->id};
}

void AutoPlay::plan()
{
    Match& match = Match::of(m_engine);
    // The drags that aim are the view behind the cue's; from another view go back to it first.
    if (match.curCam != CamControl::BehindCue && m_tries < kTurnTries) {
        const std::string control = match.curCam == CamControl::TopView ? "ViewSwitch" : "FreeViewSwitch";
        // Where the HUD draws the switch, in pixels with y down.
        for (const platform::UiDrawCommand& drawn : platform::UiCanvas::collect(m_engine)) {
            if (!drawn.object || drawn.object->name != control) continue;
            const glm::vec2 centre = (drawn.min + drawn.max) * 0.5f;
            const glm::vec2 p{centre.x, static_cast<float>(m_engine.device().screenHeight) - centre.y};
            ++m_tries;
            m_frames.push_back({pointer(Kind::PointerDown, p)});
            m_frames.push_back({pointer(Kind::PointerUp, p)});
            m_frames.push_back({});
            return;
        }
    }
    const float heading = m_shot ? m_shot->heading : match.totalRotation;
    const float turn = wrapDegrees(heading - match.totalRotation);
    if (std::abs(turn) > kHeadingTolerance && m_tries < kTurnTries) {
        ++m_tries;
        planTurn(turn);
        return;
    }
    planPower(m_shot ? m_shot->power : 14);
    planGo();
    m_stage = Stage::Watching;
    m_sawStroke = false;
    m_wait = 0;
}

void AutoPlay::poll(std::vector<platform::InputEvent>& events)
{
    if (!m_frames.empty()) {
        events.insert(events.end(), m_frames.front().begin(), m_frames.front().end());
        m_frames.pop_front();
        return;
    }
    if (!inGame()) return;
    Match& match = Match::of(m_engine);
    if (match.isOver()) {
        if (m_stage != Stage::Done) {
            m_stage = Stage::Done;
            m_wait = 60;
        }
        if (m_quitWhenOver && --m_wait == 0) m_engine.device().quit();
        return;
    }
    // A new match (the HUD's reload): play it too.
    if (m_stage == Stage::Done) m_stage = Stage::Waiting;
    switch (m_stage) {
    case Stage::Waiting:
        if (!match.TOTAL_FLAG()) return;
        m_stage = Stage::Thinking;
        m_wait = kThinkFrames;
        m_tries = 0;
        m_shot.reset();
        return;
    case Stage::Thinking:
        if (--m_wait > 0) return;
        if (m_tries == 0 && !m_shot) m_shot = choose();
        plan();
        return;
    case Stage::Watching:
        // Until the stroke has begun and the balls have come to rest again.
        if (!match.TOTAL_FLAG()) {
            m_sawStroke = true;
        } else if (m_sawStroke) {
            m_stage = Stage::Waiting;
        } else if (++m_wait > 120) {
            // Go was not taken (a window over it?): look again.
            m_stage = Stage::Thinking;
            m_wait = 1;
            m_tries = 0;
        }
        return;
    default: return;
    }
}

}  // namespace pool

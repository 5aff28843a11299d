#include "shot/CalculateLine.h"
#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "match/TableLayout.h"
#include "shot/CamControl.h"
#include "table/BallScript.h"
#include "table/InitAllBalls.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pool {
namespace {

// How far the aim ray looks for a cushion, world units.
constexpr float kRayReach = 100.0f;
// Beyond this |z| the ray met an end cushion; within it a side cushion.
constexpr float kEndCushionZ = 12.2f;

constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreenFaded{0.0f, 0.5f, 0.0f, 0.5f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kRedFaded{0.5f, 0.0f, 0.0f, 0.5f};
constexpr glm::vec4 kYellow{1.0f, 0.9215686f, 0.01568627f, 1.0f};
constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// A centre exactly a ball's width off the line grazes the cue ball; the direction of a heading
// such as 90 is not exact in floats, so "exactly" is allowed this much.
constexpr float kGrazeSlack = 1e-5f;
// Below this |s| the ray runs along the cushion it met: half a ball across it is no distance.
constexpr float kAlongCushion = 1e-4f;

// The distance of a point at `delta` from the cue ball to the aim line along the unit D: a
// cross product, so a heading straight across the table (infinite slope) is like any other.
float lineDistance(glm::vec2 delta, glm::vec2 D) { return std::abs(D.x * delta.y - D.y * delta.x); }

// How far the cue ball's centre runs along D until it touches a ball at `delta`, which lies
// within a ball's width of the line: the centres are then 1 apart.
float runToContact(glm::vec2 delta, glm::vec2 D)
{
    const float d = lineDistance(delta, D);
    return glm::dot(delta, D) - std::sqrt(std::max(1.0f - d * d, 0.0f));
}

// How far a centre at C runs along D until it leaves the bed (|x| <= 6.1, |z| <= 12.3), on the
// table plane where u is z and v is -x. A centre at rest in a pocket's mouth, just off the bed,
// runs across the bed when it heads into it; one that heads away from the bed runs nowhere: 0.
float runToBedEdge(glm::vec2 C, glm::vec2 D)
{
    const glm::vec2 bound{TableLayout::kBedHalfZ, TableLayout::kBedHalfX};
    float enter = std::numeric_limits<float>::lowest();
    float leave = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (D[axis] == 0.0f) {
            if (std::abs(C[axis]) > bound[axis]) return 0.0f;
            continue;
        }
        const float a = (-bound[axis] - C[axis]) / D[axis], b = (bound[axis] - C[axis]) / D[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    return leave >= std::max(enter, 0.0f) ? leave : 0.0f;
}

int ballIdOf(const platform::GameObject& ball)
{
    const BallScript* script = ball.getComponent<BallScript>();
    return script ? script->ballId : -1;
}

}  // namespace

glm::vec2 CalculateLine::aimDirection(float degrees)
{
    const float a = glm::radians(-degrees);
    return {std::cos(a), std::sin(a)};
}

float CalculateLine::pingPong(double seconds)
{
    const double r = seconds - std::floor(seconds / 2.0) * 2.0;
    return static_cast<float>(1.0 - std::abs(r - 1.0));
}

void CalculateLine::start()
{
    mode = Match::of(*this).gameType(engine().prefs());
    if (platform::GameObject* script = allScript.get()) {
        initAllBalls = script->getComponent<InitAllBalls>();
        camControl = script->getComponent<CamControl>();
    }
}

void CalculateLine::update()
{
    if (!Match::of(*this).TOTAL_FLAG()) return;
    platform::GameObject* tableBall_N = calculateBall();
    calculateUtil(tableBall_N);
    ParticalBlint(tableBall_N);
}

platform::GameObject* CalculateLine::calculateBall()
{
    const platform::GameObject* cue = cueBall.get();
    if (!cue) return nullptr;
    const glm::vec2 C = tablePoint(cue->transform().position());
    const glm::vec2 D = aimDirection(Match::of(*this).totalRotation);

    platform::GameObject* choice = nullptr;
    float choiceRun = 0.0f;
    const BallList& total = Match::of(*this).BallGroup_TOTAL;
    // Index 0 is the cue ball itself.
    for (int i = 1; i < total.Count(); ++i) {
        platform::GameObject* ball = total[i];
        if (!ball) continue;
        const glm::vec2 delta = tablePoint(ball->transform().position()) - C;
        const bool ahead = glm::dot(delta, D) > 0.0f;
        if (!ahead || lineDistance(delta, D) > 1.0f + kGrazeSlack) continue;
        // The ball the cue ball reaches first, which is not always the nearest centre: one
        // off to the side is touched sooner than one dead ahead a little nearer.
        const float run = runToContact(delta, D);
        // Strictly sooner only: of two touched at the same run the earlier in the list stays.
        if (!choice || run < choiceRun) {
            choice = ball;
            choiceRun = run;
        }
    }
    return choice;
}

void CalculateLine::calculateUtil(platform::GameObject* tableBall_N)
{
    const platform::GameObject* cue = cueBall.get();
    if (!cue) return;
    const glm::vec2 C = tablePoint(cue->transform().position());
    const glm::vec2 D = aimDirection(Match::of(*this).totalRotation);

    if (tableBall_N) {
        const glm::vec2 V = tablePoint(tableBall_N->transform().position()) - C;
        // A ball pressed against the cue ball is touched at once: never a run backwards.
        placeAlong(C, D, std::max(runToContact(V, D), 0.0f));
        // Turned from where it now stands, so the number faces the camera also in the frame
        // the target changes.
        faceCamera();
        return;
    }

    // Past the bed's edge the centre is in a pocket's mouth, never on the cloth.
    const float bedEdge = runToBedEdge(C, D);
    float L = bedEdge;
    if (const std::optional<glm::vec3> H = HitPoint()) {
        const glm::vec2 W = tablePoint(*H) - C;
        const float reach = glm::length(W);
        const float theta = glm::radians(Match::of(*this).totalRotation);
        const float s = std::abs(H->z) > kEndCushionZ ? std::cos(theta) : std::sin(theta);
        // The ball's centre stops half a ball short of the cushion, measured across it.
        L = std::abs(s) < kAlongCushion ? reach : reach - std::abs(0.5f / s);
        L = std::min(std::clamp(L, 0.0f, reach), bedEdge);
    }
    placeAlong(C, D, L);
    setMarkerPicture(0);
    GreenColor();
    showColour();
}

void CalculateLine::faceCamera()
{
    const CamControl* rig = camControl.get();
    const int view = Match::of(*this).curCam;
    if (!rig || view < 0 || view >= static_cast<int>(rig->cameras.size())) return;
    if (const platform::GameObject* camera = rig->cameras[static_cast<std::size_t>(view)].get()) {
        transform().lookAt(camera->transform().position());
    }
}

void CalculateLine::placeAlong(glm::vec2 from, glm::vec2 direction, float length)
{
    const glm::vec2 run = length * direction;
    transform().setPosition(worldPoint(from + run));
    platform::GameObject* aim = line.get();
    if (!aim) return;
    aim->transform().setPosition(worldPoint(from + run / 2.0f));
    // The line's mesh is 10 long: it spans from the cue ball's surface to the marker's.
    aim->transform().localScale = {0.005f, 1.0f, (length - 1.0f) / 10.0f};
    if (platform::Renderer* look = aim->getComponent<platform::Renderer>()) {
        platform::Material& m = look->material();
        // The dashes creep towards the marker as the clock runs.
        m.mainTextureOffset = {0.0f, static_cast<float>(engine().device().time()) * 0.03f};
        m.mainTextureScale = {1.0f, (length - 1.0f) / 12.0f};
    }
}

std::optional<glm::vec3> CalculateLine::HitPoint()
{
    const platform::GameObject* cue = cueBall.get();
    if (!cue) return std::nullopt;
    // Along the heading itself rather than the line's forward, which LineTool turns only in
    // its own update and may still point along last frame's heading.
    const glm::vec2 D = aimDirection(Match::of(*this).totalRotation);
    const glm::vec3 direction = worldPoint(D) - glm::vec3(0.0f, ConstOfGame::BALL_Y, 0.0f);
    const auto hit = engine().physics().raycast(cue->transform().position(), direction, kRayReach);
    if (hit && hit->gameObject && hit->gameObject->compareTag("table")) return hit->point;
    return std::nullopt;
}

void CalculateLine::ParticalBlint(platform::GameObject* tableBall_N)
{
    if (!tableBall_N) return;
    const int n = ballIdOf(*tableBall_N);
    setMarkerPicture(n);
    const bool isStripe = n >= 9 && n <= 15;
    const Match& match = Match::of(*this);
    if (mode == kEightBall) {
        const bool groupCleared = match.BallGroup_ONE_EIGHT.empty() || match.BallGroup_TWO_EIGHT.empty();
        switch (match.kitBallNum) {
        case 0:
            if (n == 8)
                RedColor();
            else
                GreenColor();
            break;
        case 1:
            if (n == 8)
                groupCleared ? FullColor() : RedColor();
            else if (isStripe)
                RedColor();
            else
                GreenColor();
            break;
        default:
            if (n == 8)
                groupCleared ? FullColor() : RedColor();
            else if (isStripe)
                GreenColor();
            else
                RedColor();
            break;
        }
    } else if (n != 8) {
        GreenColor();
    } else if (match.BallGroup_ONE_NINE.empty()) {
        FullColor();
    } else {
        RedColor();
    }
    showColour();
}

void CalculateLine::setMarkerPicture(int ballId)
{
    const InitAllBalls* rack = initAllBalls.get();
    platform::Renderer* look = getComponent<platform::Renderer>();
    if (!rack || !look || ballId < 0 || ballId >= static_cast<int>(rack->textures.size())) return;
    look->material().mainTexture = rack->textures[static_cast<std::size_t>(ballId)];
}

void CalculateLine::showColour()
{
    if (platform::ParticleSystem* halo = particle.get()) halo->startColor = c;
}

void CalculateLine::blend(glm::vec4 from, glm::vec4 to) { c = glm::mix(from, to, pingPong(engine().device().time())); }

void CalculateLine::GreenColor() { blend(kGreen, kGreenFaded); }
void CalculateLine::RedColor() { blend(kRed, kRedFaded); }
void CalculateLine::FullColor() { blend(kYellow, kBlue); }

}  // namespace pool

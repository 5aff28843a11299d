#include "shot/CalculateLine.h"
#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"
#include "shot/CamControl.h"
#include "match/Match.h"
#include "table/BallScript.h"
#include "table/InitAllBalls.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <cmath>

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

// The distance of a point at `delta` from the cue ball to the aim line of slope t.
float lineDistance(glm::vec2 delta, float t) { return std::abs(delta.y - t * delta.x) / std::sqrt(t * t + 1.0f); }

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
    const float theta = Match::of(*this).totalRotation;
    // Straight across the table the slope is infinite; only these two exact headings are.
    if (std::abs(theta) == 90.0f) return nullptr;
    const platform::GameObject* cue = cueBall.get();
    if (!cue) return nullptr;
    const glm::vec2 C = tablePoint(cue->transform().position());
    const glm::vec2 D = aimDirection(theta);
    const float t = D.y / D.x;

    platform::GameObject* choice = nullptr;
    float choiceDistance2 = 0.0f;
    const BallList& total = Match::of(*this).BallGroup_TOTAL;
    // Index 0 is the cue ball itself.
    for (int i = 1; i < total.Count(); ++i) {
        platform::GameObject* ball = total[i];
        if (!ball) continue;
        const glm::vec2 delta = tablePoint(ball->transform().position()) - C;
        const bool ahead = glm::dot(delta, D) > 0.0f;
        if (lineDistance(delta, t) > 1.0f || !ahead) continue;
        const float distance2 = glm::dot(delta, delta);
        // Strictly nearer only: of two at the same distance the earlier in the list stays.
        if (!choice || distance2 < choiceDistance2) {
            choice = ball;
            choiceDistance2 = distance2;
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
        const float d = lineDistance(V, D.y / D.x);
        // Where the centres are one ball width apart: the cue ball's run to the contact.
        const float L = std::sqrt(std::max(glm::dot(V, V) - d * d, 0.0f)) - std::sqrt(std::max(1.0f - d * d, 0.0f));
        placeAlong(C, D, L);
        // Turned from where it now stands, so the number faces the camera also in the frame
        // the target changes.
        faceCamera();
        return;
    }

    const glm::vec3 H = HitPoint();
    const glm::vec2 W = tablePoint(H) - C;
    const float theta = glm::radians(Match::of(*this).totalRotation);
    const float s = std::abs(H.z) > kEndCushionZ ? std::cos(theta) : std::sin(theta);
    // The ball's centre stops half a ball short of the cushion, measured across it.
    float L = glm::length(W) - std::abs(0.5f / s);
    // A ray that met nothing along a cushion's own direction would put the marker at infinity.
    if (!std::isfinite(L)) L = glm::length(W);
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

glm::vec3 CalculateLine::HitPoint()
{
    const platform::GameObject* cue = cueBall.get();
    const platform::GameObject* aim = line.get();
    if (!cue || !aim) return glm::vec3(0.0f);
    const auto hit = engine().physics().raycast(cue->transform().position(), aim->transform().forward(), kRayReach);
    if (hit && hit->gameObject && hit->gameObject->compareTag("table")) return hit->point;
    return glm::vec3(0.0f);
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
            if (n == 8) RedColor();
            else GreenColor();
            break;
        case 1:
            if (n == 8) groupCleared ? FullColor() : RedColor();
            else if (isStripe) RedColor();
            else GreenColor();
            break;
        default:
            if (n == 8) groupCleared ? FullColor() : RedColor();
            else if (isStripe) GreenColor();
            else RedColor();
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

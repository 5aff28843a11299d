#include "shot/CamControl.h"
#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/Settings.h"
#include "match/Match.h"
#include "match/TableLayout.h"
#include "table/Logic.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace pool {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The 3D views draw the design area's 5:3 whatever the screen; the band may overhang its sides.
constexpr float kViewAspect = 1.6666666f;
// The zoom keeps the cue ball this deep in front of the camera, world units.
constexpr float kNearest = 7.0f;
constexpr float kFarthest = 35.0f;
// Fine aim: a sideways drag slower than this turns kFineDegreesPerMm for every millimetre.
constexpr float kFineBelowMmPerSecond = 15.0f;
constexpr float kFineDegreesPerMm = 0.3f;
// A top-view tap looks this far for the table.
constexpr float kTapReach = 100.0f;

// Tilts stop short of the cloth and of looking straight down; a step past either is dropped.
bool tiltAllowed(float tilt) { return tilt > 10.0f && tilt < 90.0f; }

}  // namespace

glm::vec4 CamControl::viewRect(int w, int h)
{
    const float width = static_cast<float>(w), height = static_cast<float>(h);
    const float ox = (width - ConstOfMenu::desiginWidth * height / ConstOfMenu::desiginHeight) * 0.5f;
    return {ox, 0.0f, width - 2.0f * ox, height};
}

platform::GameObject* CamControl::element(int index) const
{
    if (index < 0 || index >= static_cast<int>(cameras.size())) return nullptr;
    return cameras[static_cast<std::size_t>(index)].get();
}

glm::vec3 CamControl::cueBallPosition() const
{
    if (const platform::GameObject* ball = cueBall.get()) return ball->transform().position();
    if (const Logic* referee = logic.get()) {
        if (const platform::GameObject* ball = referee->cueBall.get()) return ball->transform().position();
    }
    return ConstOfGame::CUEBALL_POSITION;
}

void CamControl::fitScreen()
{
    const platform::Device& device = engine().device();
    m_screen = {device.screenWidth, device.screenHeight};
    Match::of(*this).setUpScreenFactors(device);
    const glm::vec4 rect = viewRect(device.screenWidth, device.screenHeight);
    for (int i = TopView; i <= FreeView; ++i) {
        platform::GameObject* view = element(i);
        platform::Camera* camera = view ? view->getComponent<platform::Camera>() : nullptr;
        if (!camera) continue;
        camera->setAspect(kViewAspect);
        camera->setPixelRect({rect.x, rect.y, rect.z, rect.w});
        // On screens wider than 5:3 the room and the table reach the edges instead of black bars.
        camera->continueToSides = true;
    }
}

void CamControl::start()
{
    if (const platform::GameObject* home = element(Home)) {
        qua = home->transform().rotation();
        vec = home->transform().position();
    }
    fitScreen();
    total_RotationX = 13.0f;
    logic = getComponent<Logic>();
    if (Logic* referee = logic.get()) referee->cueReset.connect(*this, [this] { setFreeCame(); });
}

void CamControl::update()
{
    // A phone that turns, a window resized: the views and the drag factors follow the screen.
    const platform::Device& device = engine().device();
    if (m_screen != glm::ivec2(device.screenWidth, device.screenHeight)) fitScreen();
    const platform::Input& input = engine().input();
    Match& match = Match::of(*this);
    if (match.TOTAL_FLAG() && !m_wasAiming) m_checkView = true;
    m_wasAiming = match.TOTAL_FLAG();
    if (m_checkView && match.TOTAL_FLAG() && match.curCam == BehindCue) {
        keepShotInView();
        m_checkView = false;
    }
    // The frame of the release counts too: a quick tap in the top view aims where it landed.
    const bool pressed = input.getMouseButton(0) || input.getMouseButtonUp(0);
    if (!match.touchFlag || !match.TOTAL_FLAG() || !pressed) return;
    Settings* settings = Settings::control.get();
    // The settings menu may have opened under a drag in progress.
    if (settings && settings->isPause) return;
    const glm::vec3 p = input.mousePosition();
    const glm::vec2 frameMove = input.getMouseButtonDown(0) ? glm::vec2(0.0f) : glm::vec2(p - m_lastPointer);
    m_lastPointer = p;
    Step step = Step::Taken;
    if (match.curCam == BehindCue && isFineMove(frameMove)) {
        // Fine aim: a slow sideways drag turns a little for every pixel, with no least step.
        if (settings) settings->is3D = true;
        fineTurn(frameMove.x);
    } else if (match.curCam != TopView) {
        // Degrees of turn for the pointer's movement since the last step that was taken.
        const float angleY = (p.x - match.prePosition.x) / match.SCALEX;
        const float angleX = (p.y - match.prePosition.y) / match.SCALEY;
        if (match.curCam == BehindCue) {
            if (settings) settings->is3D = true;
            step = firstFunction(angleY, angleX);
        } else if (match.curCam == FreeView) {
            if (settings) settings->is3D = true;
            step = freeFunction(angleY, angleX);
        }
    } else {
        if (settings) settings->is3D = false;
        mainFunction(p);
    }
    // A move too small to turn anything adds up with the next ones, so a slow drag turns as far
    // as a fast one; the threshold still keeps a resting finger from jittering the aim.
    if (step != Step::TooSmall) match.prePosition = p;
}

float CamControl::fineDegreesPerPixel(float dpi) { return dpi > 0.0f ? kFineDegreesPerMm * 25.4f / dpi : 0.0f; }

bool CamControl::isFineMove(glm::vec2 frameMove) const
{
    const platform::Device& device = engine().device();
    const float dt = device.deltaTime();
    if (!(dt > 0.0f) || !(device.dpi > 0.0f)) return false;
    // Sideways, and slower than a glide: millimetres a second of the finger on the glass.
    if (frameMove.x == 0.0f || std::abs(frameMove.x) <= std::abs(frameMove.y)) return false;
    const float mmPerSecond = glm::length(frameMove) / device.dpi * 25.4f / dt;
    return mmPerSecond < kFineBelowMmPerSecond;
}

void CamControl::fineTurn(float pixels)
{
    Logic* referee = logic.get();
    platform::GameObject* cueObject = referee ? referee->cueObject.get() : nullptr;
    if (!cueObject) return;
    // Never more than the ordinary drag would turn for the same pixels.
    Match& match = Match::of(*this);
    const float ordinary = match.SCALEX > 0.0f ? 1.0f / match.SCALEX : 0.0f;
    const float degrees = pixels * std::min(fineDegreesPerPixel(engine().device().dpi), ordinary);
    match.totalRotation += degrees;
    cueObject->transform().rotateAround(cueBallPosition(), kUp, degrees);
}

CamControl::Step CamControl::firstFunction(float angleY, float angleX)
{
    const glm::vec3 ball = cueBallPosition();
    if (std::abs(angleY) > std::abs(angleX) && std::abs(angleY) > 1.0f) {
        // The view behind the cue hangs under the cue's parent and turns with it.
        Logic* referee = logic.get();
        platform::GameObject* cueObject = referee ? referee->cueObject.get() : nullptr;
        if (!cueObject) return Step::Taken;
        Match::of(*this).totalRotation += angleY;
        cueObject->transform().rotateAround(ball, kUp, angleY);
        m_checkView = true;
        return Step::Taken;
    }
    if (std::abs(angleX) <= 1.0f) return Step::TooSmall;
    // A tilt past the bounds is dropped whole, and so is spent: pressing on against the bound
    // does not pile up a tilt that would come due when the finger turns back.
    if (!tiltAllowed(total_RotationX + angleX)) return Step::Taken;
    platform::GameObject* view = element(BehindCue);
    if (!view) return Step::Taken;
    const float theta = glm::radians(Match::of(*this).totalRotation);
    // Horizontal and square to the aim: the view's own right at this heading.
    const glm::vec3 axis(std::cos(-theta), 0.0f, std::sin(-theta));
    total_RotationX += angleX;
    view->transform().rotateAround(ball, axis, angleX);
    return Step::Taken;
}

CamControl::Step CamControl::freeFunction(float angleY, float angleX)
{
    platform::GameObject* view = element(FreeView);
    if (!view) return Step::Taken;
    const glm::vec3 ball = cueBallPosition();
    if (std::abs(angleY) > 0.5f) {
        view->transform().rotateAround(ball, kUp, angleY);
        return Step::Taken;
    }
    // Tilts have no least step here; a sideways move below half a degree waits for more.
    if (angleX == 0.0f) return Step::TooSmall;
    if (tiltAllowed(total_RotationX + angleX)) {
        const platform::GameObject* current = element(Match::of(*this).curCam);
        const glm::vec3 axis = current ? current->transform().right() : view->transform().right();
        total_RotationX += angleX;
        view->transform().rotateAround(ball, axis, angleX);
    }
    return Step::Taken;
}

void CamControl::mainFunction(glm::vec3 pos)
{
    if (const Settings* settings = Settings::control.get(); settings && settings->isPause) return;
    const platform::Camera* camera = engine().mainCamera();
    if (!camera) return;
    const platform::Ray ray = camera->screenPointToRay({pos.x, pos.y});
    const auto hit = engine().physics().raycast(ray.origin, ray.direction, kTapReach, mask);
    if (!hit) return;
    platform::GameObject* reference = element(AimReference);
    Logic* referee = logic.get();
    platform::GameObject* cueObject = referee ? referee->cueObject.get() : nullptr;
    if (!reference || !cueObject) return;

    reference->transform().setRotation(qua);
    reference->transform().setPosition(vec);
    const glm::vec3 h = hit->point, b = cueBallPosition();
    const float alpha = std::atan2(b.x - h.x, b.z - h.z);
    // atan2 of the way back from the point gives (-180, 180]; less a half turn the heading points
    // from the cue ball to the point, in (-360, 0].
    Match& match = Match::of(*this);
    match.totalRotation = glm::degrees(alpha) - 180.0f;
    reference->transform().rotateAround(ConstOfGame::CUEBALL_POSITION, kUp, match.totalRotation);
    // The home rotation is the cue's at heading 0, so this is the cue at the new heading.
    cueObject->transform().setRotation(reference->transform().rotation());
}

void CamControl::ChangeCam(int index)
{
    setFreeCame();
    Match& match = Match::of(*this);
    if (platform::GameObject* current = element(match.curCam)) current->setActive(false);
    if (platform::GameObject* next = element(index)) next->setActive(true);
    match.curCam = index;
    if (platform::GameObject* over = hiddenFromTop.get()) over->setActive(index != TopView);
}

bool CamControl::viewBlocked() const
{
    const platform::GameObject* view = element(BehindCue);
    if (!view) return false;
    const glm::vec3 eye = view->transform().position();
    const glm::vec3 ball = cueBallPosition();
    const glm::vec3 sight = ball - eye;
    const float sightLength2 = glm::dot(sight, sight);
    const Match& match = Match::of(*this);
    for (int i = 1; i < match.BallGroup_TOTAL.Count(); ++i) {
        const platform::GameObject* other = match.BallGroup_TOTAL[i];
        if (!other) continue;
        const glm::vec3 p = other->transform().position();
        if (glm::distance(p, eye) < kBallClearance) return true;
        // Across the line of sight, short of the cue ball itself.
        const float t = sightLength2 > 0.0f ? glm::dot(p - eye, sight) / sightLength2 : 0.0f;
        if (t > 0.0f && t < 1.0f && glm::distance(p, eye + sight * t) < TableLayout::kBallRadius + 0.1f &&
            glm::distance(p, ball) > 2.0f * TableLayout::kBallRadius + 0.05f)
            return true;
    }
    // The cue lies behind the cue ball in its parent's frame, along -z from the tip (1 unit back)
    // to the butt (15 back), 0.09 thick at the tip and 0.2 at the butt. The line of sight to the
    // ball's centre must pass over it, so that at least the upper half of the ball shows.
    const Logic* referee = logic.get();
    const platform::GameObject* cueObject = referee ? referee->cueObject.get() : nullptr;
    if (!cueObject) return false;
    const glm::vec3 local = glm::inverse(cueObject->transform().rotation()) * (eye - cueObject->transform().position());
    if (local.z >= -1.0f) return false;
    const float far = std::min(-local.z - 0.5f, 15.0f);
    for (float d = 1.0f; d <= far; d += 1.0f) {
        const glm::vec2 across = glm::vec2(local.x, local.y) * (d / -local.z);
        const float radius = 0.09f + 0.11f * (d - 1.0f) / 14.0f;
        if (glm::length(across) < radius + 0.03f) return true;
    }
    return false;
}

void CamControl::keepShotInView()
{
    platform::GameObject* view = element(BehindCue);
    if (!view) return;
    const glm::vec3 ball = cueBallPosition();
    const float theta = glm::radians(Match::of(*this).totalRotation);
    const glm::vec3 axis(std::cos(-theta), 0.0f, std::sin(-theta));
    for (int step = 0; step < 60 && viewBlocked(); ++step) {
        if (!tiltAllowed(total_RotationX + 1.0f)) return;
        total_RotationX += 1.0f;
        view->transform().rotateAround(ball, axis, 1.0f);
    }
}

void CamControl::setFreeCame()
{
    const platform::GameObject* home = element(Home);
    if (!home) return;
    const glm::vec3 position = home->transform().position();
    const glm::quat rotation = home->transform().rotation();
    if (platform::GameObject* reference = element(AimReference)) {
        reference->transform().setRotation(rotation);
        reference->transform().setPosition(position);
    }
    total_RotationX = 13.0f;
    m_checkView = true;
    for (int i : {FreeView, BehindCue}) {
        if (platform::GameObject* view = element(i)) {
            view->transform().setPosition(position);
            view->transform().setRotation(rotation);
        }
    }
}

void CamControl::moveCame(int sign)
{
    platform::GameObject* view = element(Match::of(*this).curCam);
    if (!view) return;
    platform::Transform& t = view->transform();
    const glm::vec3 before = t.localPosition;
    t.translate({0.0f, 0.0f, static_cast<float>(sign) * engine().device().deltaTime()});
    const float depth = t.inverseTransformPoint(cueBallPosition()).z;
    if (depth > kFarthest || depth < kNearest) t.localPosition = before;
}

}  // namespace pool

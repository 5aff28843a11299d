#include "shot/GameLayer.h"
#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "match/Stroke.h"
#include "shot/CamControl.h"
#include "shot/CueTip.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"
#include "table/InitAllBalls.h"
#include "table/Logic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace pool {

platform::GuiRect GameLayer::buttonRect(ButtonS button)
{
    float x = 0.0f;
    switch (button) {
    case Go: x = 590.0f; break;
    case Far: x = 100.0f; break;
    case Near: x = 200.0f; break;
    case Left: x = 300.0f; break;
    case Right: x = 440.0f; break;
    // The remaining ButtonS values have no place of their own and would land at x = 0.
    default: break;
    }
    return {x, ConstOfGame::btnPositonY, ConstOfGame::btnSize, ConstOfGame::btnSize};
}

void GameLayer::start()
{
    isSecondActionOver = false;
    isFirstActionOver = false;
    Match& match = Match::of(*this);
    if (platform::GameObject* cueBall = engine().find("CueBall")) match.BallGroup_TOTAL.Add(*cueBall);
    initClass = getComponent<InitAllBalls>();
    miniMap = getComponent<MiniMap>();
    if (InitAllBalls* rack = initClass.get()) rack->initAllBalls(match.gameType(engine().prefs()));
    logic = getComponent<Logic>();
    // The first aiming phase begins with the rack.
    Logic::traceRest(match);
    if (engine().prefs().getInt(prefkeys::offMusic) != 0) {
        if (platform::AudioSource* music = getComponent<platform::AudioSource>()) music->pause();
    }
}

void GameLayer::onGUI()
{
    // Taken anew every pass: a phone that turns or a resized window moves the buttons with it.
    guiMatrix = ConstOfMenu::getMatrix(engine().device());
    engine().gui().setMatrix(guiMatrix);
    DrawButtons();
    if (MiniMap* map = miniMap.get()) map->drawMiniMap();
    if (Match::of(*this).isStartAction()) cueRunAction();
}

void GameLayer::DrawButtons()
{
    platform::Gui& gui = engine().gui();
    const Match& match = Match::of(*this);
    // The buttons are drawn whatever happens; they act only while aiming, and only for a press
    // that began in the aiming phase and that the HUD (its controls, the settings menu, an
    // outcome window) did not take: Go pressed while the balls rolled never strikes.
    const PowerBar* bar = getComponent<PowerBar>();
    const bool acts = match.TOTAL_FLAG() && (!bar || bar->pressForAiming());
    // Each takes presses over its touch area (Gui::minTouchMm), not only its picture.
    if (gui.button(buttonRect(Go), "", btnStyle[Go]) && acts) {
        const CueTip* tip = getComponent<CueTip>();
        strike(Stroke{match.restBars, tip ? tip->tip : glm::vec2(0.0f)});
    }
    if (gui.repeatButton(buttonRect(Far), "", btnStyle[Far]) && acts) {
        if (CamControl* rig = getComponent<CamControl>()) rig->moveCame(-5);
    }
    if (gui.repeatButton(buttonRect(Near), "", btnStyle[Near]) && acts) {
        if (CamControl* rig = getComponent<CamControl>()) rig->moveCame(5);
    }
    if (gui.repeatButton(buttonRect(Left), "", btnStyle[Left]) && acts) turnAim(-ConstOfGame::rotationStep);
    if (gui.repeatButton(buttonRect(Right), "", btnStyle[Right]) && acts) turnAim(ConstOfGame::rotationStep);
}

void GameLayer::turnAim(float degrees)
{
    Logic* referee = logic.get();
    if (!referee) return;
    platform::GameObject* cueObject = referee->cueObject.get();
    platform::GameObject* cueBall = referee->cueBall.get();
    // Both objects are checked before the heading changes, so a missing one leaves heading and cue
    // as they were.
    if (!cueObject || !cueBall) return;
    // The heading and the cue turn together, so the heading always is the cue's.
    Match::of(*this).totalRotation += degrees;
    cueObject->transform().rotateAround(cueBall->transform().position(), {0.0f, 1.0f, 0.0f}, degrees);
}

void GameLayer::strike(const Stroke& stroke)
{
    Match& match = Match::of(*this);
    if (!match.TOTAL_FLAG()) return;
    m_stroke = stroke;
    match.phase = TurnPhase::Striking;
    isFirstActionOver = false;
    isSecondActionOver = false;
    if (Logic* referee = logic.get()) {
        if (platform::GameObject* cueBall = referee->cueBall.get())
            referee->cuePosition = cueBall->transform().position();
    }
}

void GameLayer::cueRunAction()
{
    Logic* referee = logic.get();
    if (!referee) return;
    platform::GameObject* cue = referee->cue.get();
    if (!cue) return;
    const float dt = engine().device().deltaTime();
    platform::Transform& cueTransform = cue->transform();

    if (!isFirstActionOver) {
        // The cue's z runs against its parent's: moving it along its own +z pulls it back.
        cueTransform.translate({0.0f, 0.0f, dt});
        if (cueTransform.localPosition.z <= -2.0f) isFirstActionOver = true;
        return;
    }
    if (!isSecondActionOver) {
        cueTransform.translate({0.0f, 0.0f, -2.0f * dt});
        if (cueTransform.localPosition.z >= -0.45f) isSecondActionOver = true;
        return;
    }

    if (engine().prefs().getInt(prefkeys::offEffect) == 0) {
        if (platform::AudioSource* source = getComponent<platform::AudioSource>()) source->playOneShot(startSound);
    }
    cueTransform.localPosition = {0.0f, 0.0f, -1.0f};
    platform::showRenderer(cue, false);
    if (platform::GameObject* marker = referee->assistBall.get())
        marker->transform().setPosition({100.0f, ConstOfGame::BALL_Y, 100.0f});
    platform::showRenderer(referee->line.get(), false);

    Match& match = Match::of(*this);
    const CueBallMotion motion = strokeMotion(m_stroke, match.totalRotation, match.tableFeel(engine().prefs()));
    if (platform::GameObject* cueBall = referee->cueBall.get()) {
        if (platform::RigidBody* body = cueBall->getComponent<platform::RigidBody>()) {
            body->setVelocity(motion.velocity);
            body->setAngularVelocity(motion.angularVelocity);
        }
        if (platform::Collider* collider = cueBall->getComponent<platform::Collider>()) {
            platform::PhysicMaterial& surface = collider->material();
            surface.feelsNose = surface.feelsNose || clampTip(m_stroke.tip).x != 0.0f;
        }
    }
    // The tip goes back to the centre for the next stroke.
    if (CueTip* tip = getComponent<CueTip>()) tip->reset();
    match.phase = TurnPhase::Rolling;
    match.strokesPlayed += 1;
    match.firstContact = -1;
    const glm::vec2 spin = clampTip(m_stroke.tip);
    platform::trace::event("stroke", {{"heading", static_cast<double>(match.totalRotation)},
                                      {"power", m_stroke.bars},
                                      {"speed", static_cast<double>(glm::length(motion.velocity))},
                                      {"spin", platform::trace::Records{{{"x", spin.x}, {"y", spin.y}}}}});
}

}  // namespace pool

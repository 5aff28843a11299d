#include "scenes/Balls.h"

#include "foundation/ConstOfGame.h"
#include "match/Match.h"
#include "match/TableLayout.h"
#include "table/BallScript.h"
#include "table/Shadow.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <memory>

namespace pool {
namespace {

constexpr float kBallRadius = TableLayout::kBallRadius;

// A quad whose picture faces +z, so that the shadow's turn of about -90 degrees about x lays it
// face up on the cloth.
platform::Mesh shadowQuad(float size)
{
    auto mesh = std::make_shared<platform::MeshData>();
    const float h = size * 0.5f;
    mesh->positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    mesh->normals.assign(4, {0, 0, 1});
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace

void dressBall(platform::Engine& engine, platform::GameObject& ball)
{
    ball.tag = "Balls";
    static const platform::Mesh sphere = platform::meshes::sphere(kBallRadius, 40, 20);
    auto& look = ball.addComponent<platform::Renderer>();
    look.mesh = sphere;
    look.material().specular = 64.0f;

    auto& body = ball.addComponent<platform::RigidBody>();
    // One mass unit is one ball (170 g); the cue ball weighs what the others do, as in a matched
    // set: a heavier one would change every cut angle. No drag of its own: the ball script
    // slows it as the cloth does.
    body.mass = 1.0f;
    platform::Collider& collider = platform::Collider::sphere(ball, kBallRadius);
    platform::PhysicMaterial& surface = collider.material();
    surface.bounciness = 1.0f;
    // Phenolic balls: restitution 0.93-0.98 against each other, so a contact keeps 0.95 of the
    // bounce the bed's rule gives (1 on the bed). Multiply: the bounce rule of the bed (1, or 0.2
    // off it) times the other side's.
    surface.restitutionScale = 0.95f;
    surface.bounceCombine = platform::PhysicCombine::Multiply;
    const TableFeel feel = Match::of(engine).tableFeel(engine.prefs());
    if (feel == TableFeel::Classic) {
        // Classic: a constant 0.022. Real balls measure 0.03-0.08 when they slide slowly over
        // each other and about 0.01-0.02 at the 1-3 m/s of a break's contacts. With the Classic
        // stroke (2.7 m/s at most) and rack, 0.05 spread the pack so little that no nine-ball
        // break pocketed a ball in 200; at 0.022 a quarter do.
        surface.friction = 0.022f;
        // Cushion noses grip only side spin the cue gave (the stroke sets it, rest clears it),
        // so that play without side spin is the design's to the last bit.
        surface.feelsNose = false;
    } else {
        // Real: the published fit for phenolic balls, mu = 0.00995 + 0.108 e^(-1.088 v), v the
        // sliding speed in m/s (1.088 per m/s is 0.0622 per unit/s).
        surface.friction = 0.00995f;
        surface.slowFriction = 0.108f;
        surface.slowFrictionFade = 1.088f * TableLayout::kMetresPerUnit;
    }
    ball.addComponent<platform::AudioSource>();
    auto& script = ball.addComponent<BallScript>();
    script.feel = feel;
    script.BallHit = engine.resources().clip("ballHit");

    // A template's parts are templates too: only its copies live in the scene.
    platform::GameObject& shadow = ball.isPrefab() ? engine.createPrefab("Shadow") : engine.createObject("Shadow");
    shadow.setParent(&ball, false);
    static const platform::Mesh shadowMesh = shadowQuad(1.3f);
    auto& shadowLook = shadow.addComponent<platform::Renderer>();
    shadowLook.mesh = shadowMesh;
    shadowLook.material().mainTexture = engine.resources().texture("shadow");
    shadowLook.material().lit = false;
    shadowLook.material().transparent = true;
    shadowLook.material().color = {0.0f, 0.0f, 0.0f, 0.55f};
    shadow.addComponent<Shadow>();
}

platform::GameObject& makeBallTemplate(platform::Engine& engine)
{
    platform::GameObject& ball = engine.createPrefab("Ball");
    dressBall(engine, ball);
    return ball;
}

platform::GameObject& makeCueBall(platform::Engine& engine)
{
    platform::GameObject& ball = engine.createObject("CueBall");
    ball.transform().setPosition(ConstOfGame::CUEBALL_POSITION);
    dressBall(engine, ball);
    ball.getComponent<platform::Renderer>()->material().mainTexture = engine.resources().texture("snooker0");
    return ball;
}

}  // namespace pool

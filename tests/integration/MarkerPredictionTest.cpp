// The contact marker against real physics: over many seeded strokes the cue ball's centre at its
// first contact with a ball lies where the marker stood, and the ball it strikes is the marked one.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "shot/CalculateLine.h"
#include "table/Logic.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/device/Random.h"
#include "platform/math/Transform.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using pool::testing::GameFixture;

// Watches the cue ball step by step and keeps its first contact with a ball.
class ContactProbe : public platform::Component {
public:
    void arm()
    {
        struck = nullptr;
        m_before = m_prev = transform().position();
    }
    void fixedUpdate() override
    {
        m_prev = m_before;
        m_before = transform().position();
    }
    void onCollisionEnter(const platform::Collision& hit) override
    {
        if (struck || !hit.gameObject || !hit.gameObject->compareTag("Balls")) return;
        struck = hit.gameObject;
        before = m_before;
        previous = m_prev;
    }

    const platform::GameObject* struck = nullptr;
    glm::vec3 before{0.0f};    // the cue ball before the step in which the contact began
    glm::vec3 previous{0.0f};  // ... and before the step ahead of that

private:
    glm::vec3 m_before{0.0f};
    glm::vec3 m_prev{0.0f};
};

// On the table plane (x, z): where a centre running from `from` along the unit `way` is 1 from
// `ball`: the moment of impact between the positions of two physics steps.
glm::vec2 impact(glm::vec2 from, glm::vec2 way, glm::vec2 ball)
{
    const glm::vec2 delta = ball - from;
    const float along = glm::dot(delta, way);
    const float off = way.x * delta.y - way.y * delta.x;
    return from + (along - std::sqrt(std::max(1.0f - off * off, 0.0f))) * way;
}

glm::vec2 plane(glm::vec3 p) { return {p.x, p.z}; }

TEST(MarkerPrediction, TheMarkerStandsWhereTheCueBallFirstTouchesTheMarkedBall)
{
    GameFixture game(8);
    game.start();
    // The test lays out every stroke itself; the referee would end turns and remove balls.
    game.referee().setEnabled(false);
    pool::Match& match = game.match();
    ContactProbe& probe = game.cueBall().addComponent<ContactProbe>();
    std::vector<platform::GameObject*> balls;
    for (int i = 1; i < match.BallGroup_TOTAL.Count(); ++i) balls.push_back(match.BallGroup_TOTAL[i]);
    ASSERT_EQ(balls.size(), 15u);
    pool::CalculateLine& aim = *game.assistBall().getComponent<pool::CalculateLine>();

    platform::Random random(20240501);
    auto spotX = [&random] { return random.realIn(-5.5f, 5.5f); };
    auto spotZ = [&random] { return random.realIn(-11.7f, 11.7f); };
    auto unit = [&random] { return random.realIn(0.0f, 1.0f); };
    auto clearOf = [&](glm::vec2 p, const std::vector<glm::vec2>& taken) {
        if (std::abs(p.x) > 5.5f || std::abs(p.y) > 11.7f) return false;
        return std::none_of(taken.begin(), taken.end(), [&](glm::vec2 q) { return glm::distance(p, q) < 1.05f; });
    };

    constexpr int kStrokes = 500;
    int strokes = 0, tries = 0, wrongBall = 0, crowded = 0, noContact = 0;
    float worst = 0.0f;
    while (strokes < kStrokes && tries < 5 * kStrokes) {
        ++tries;
        // A random layout: the cue ball, then a first ball, then one or two near the line to it,
        // then the rest anywhere.
        std::vector<glm::vec2> taken;
        glm::vec2 cue;
        do cue = {spotX(), spotZ()};
        while (!clearOf(cue, taken));
        taken.push_back(cue);
        glm::vec2 first;
        do first = {spotX(), spotZ()};
        while (!clearOf(first, taken) || glm::distance(first, cue) < 2.0f);
        taken.push_back(first);
        const glm::vec2 toFirst = glm::normalize(first - cue);
        const glm::vec2 across{-toFirst.y, toFirst.x};
        const float reach = glm::distance(first, cue);
        const int near = 1 + static_cast<int>(unit() * 2.0f);
        for (int k = 0; k < near; ++k) {
            for (int attempt = 0; attempt < 50; ++attempt) {
                const float ahead = 0.3f + 1.2f * unit();  // two statements: a fixed order of draws
                const glm::vec2 p = cue + toFirst * (reach * ahead) + across * (2.4f * unit() - 1.2f);
                if (clearOf(p, taken)) {
                    taken.push_back(p);
                    break;
                }
            }
        }
        while (taken.size() < 16) {
            const glm::vec2 p{spotX(), spotZ()};
            if (clearOf(p, taken)) taken.push_back(p);
        }
        for (std::size_t i = 0; i < 16; ++i) {
            platform::GameObject& ball = i == 0 ? game.cueBall() : *balls[i - 1];
            ball.transform().setPosition({taken[i].x, 0.98f, taken[i].y});
            GameFixture::body(ball).setVelocity(glm::vec3(0.0f));
            GameFixture::body(ball).setAngularVelocity(glm::vec3(0.0f));
        }
        // Towards the first ball, off by up to a ball's width either side, or anywhere.
        const float offset = std::asin(std::clamp((2.2f * unit() - 1.1f) / reach, -1.0f, 1.0f));
        float heading = glm::degrees(std::atan2(toFirst.x, toFirst.y) + offset);
        if (unit() < 0.2f) heading = 360.0f * unit() - 180.0f;
        if (unit() < 0.05f) heading = unit() < 0.5f ? 90.0f : -90.0f;

        match.phase = pool::TurnPhase::Aiming;
        match.totalRotation = heading;
        game.stepFrames(1);
        const platform::GameObject* marked = aim.calculateBall();
        if (!marked) continue;  // up to the cushion: another test's matter
        ++strokes;
        const glm::vec3 marker = game.assistBall().transform().position();
        const glm::vec2 way{std::sin(glm::radians(heading)), std::cos(glm::radians(heading))};
        int candidates = 0;
        for (platform::GameObject* ball : balls) {
            const glm::vec2 d = plane(ball->transform().position()) - cue;
            if (glm::dot(d, way) > 0.0f && std::abs(way.x * d.y - way.y * d.x) <= 1.0f) ++candidates;
        }
        if (candidates >= 2) ++crowded;

        // The stroke, as the cue gives it: linear velocity along the heading, hard enough to get
        // there before the damping stops the ball. A struck ball slides, then rolls at 5/7 of its
        // speed, and the damping takes 1.2 % a frame: v runs about v x 1.39 x 5/7 units.
        const float run = glm::distance(plane(marker), cue);
        const float speed = std::min(47.7f, run * 1.1f + 4.0f + 30.0f * unit());
        match.phase = pool::TurnPhase::Rolling;
        probe.arm();
        GameFixture::body(game.cueBall()).setVelocity(speed * glm::vec3(way.x, 0.0f, way.y));
        for (int frame = 0; frame < 400 && !probe.struck; ++frame) game.stepFrames(1);
        if (!probe.struck) {
            ++noContact;
            ADD_FAILURE() << "stroke " << strokes << ": the cue ball touched no ball";
            continue;
        }
        // Where the struck ball stood: it rested until this contact (the step has moved it since).
        const auto index = std::find(balls.begin(), balls.end(), probe.struck) - balls.begin();
        const glm::vec2 struckAt = taken[static_cast<std::size_t>(index) + 1];
        if (probe.struck != marked) {
            ++wrongBall;
            ADD_FAILURE() << "stroke " << strokes << ": marked " << marked->name << " at "
                          << platform::testing::show(marked->transform().position()) << ", struck "
                          << probe.struck->name << " at (" << struckAt.x << ", " << struckAt.y << ")";
        }
        // The step's own direction: the ball runs straight, whatever the damping does to its speed.
        const glm::vec2 stepped = plane(probe.before) - plane(probe.previous);
        const glm::vec2 along = glm::length(stepped) > 1e-6f ? glm::normalize(stepped) : way;
        const glm::vec2 contact = impact(plane(probe.before), along, struckAt);
        const float miss = glm::distance(contact, plane(marker));
        worst = std::max(worst, miss);
        EXPECT_LE(miss, 0.01f) << "stroke " << strokes << " at heading " << heading << ": marker "
                               << platform::testing::show(marker) << ", contact (" << contact.x << ", " << contact.y
                               << ")";
    }
    ASSERT_EQ(strokes, kStrokes) << "too few layouts had a ball on the heading";
    EXPECT_GT(crowded, kStrokes / 5) << "too few strokes had two or more candidates near the path";
    std::printf(
        "marker prediction: %d strokes (%d with two or more candidates), worst distance %.6f, "
        "wrong ball %d, no contact %d\n",
        strokes, crowded, worst, wrongBall, noContact);
    EXPECT_EQ(wrongBall, 0);
}

}  // namespace

// The table built by the game scene, with real Bullet physics and the game's ball components.
#include "support/GlmPrint.h"
#include "support/TableFixture.h"

#include "match/Stroke.h"

#include "scenes/Table.h"
#include "scenes/TableMeshes.h"
#include "table/BallScript.h"

#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using pool::TableLayout;
using pool::testing::TableFixture;

namespace {

// The height 0.98 is where the centre of a ball resting on the cloth sits; the tests below expect
// it again after a stroke, so a placed ball should neither drop nor be pushed up.
glm::vec3 onCloth(float x, float z) { return {x, 0.98f, z}; }

// Where its ball touched the cushions.
class CushionTouches : public platform::Component {
public:
    // Grows over the whole life of the component and is not cleared between strokes, so a test
    // that wants the touches of one stroke needs a fresh fixture.
    std::vector<glm::vec3> points;
    void onCollisionEnter(const platform::Collision& hit) override
    {
        // Contacts with the bed or another ball are dropped by the name check; the null check
        // comes first because the name is read through that pointer.
        if (hit.gameObject && hit.gameObject->name == "Cushion") points.push_back(hit.point);
    }
};

// Heading in degrees of the direction from a to b, as the cue measures it: (sin, 0, cos).
float headingTo(glm::vec3 a, glm::vec3 b) { return glm::degrees(std::atan2(b.x - a.x, b.z - a.z)); }

}  // namespace

TEST(TableGeometry, EveryHoleLiesOutsideTheBedAndTakesABall)
{
    for (const TableLayout::Pocket& p : TableLayout::pockets()) {
        SCOPED_TRACE(platform::testing::show(p.centre));
        // Distance from the hole's centre to the bed's bound rectangle.
        const glm::vec2 nearest = glm::clamp(p.centre, glm::vec2(-6.1f, -12.3f), glm::vec2(6.1f, 12.3f));
        // The clamp gives the bed point closest to the hole. A centre inside the rectangle clamps
        // to itself, giving distance 0 and failing; a hole that just touches the edge passes
        // within the rounding margin.
        EXPECT_GE(glm::distance(p.centre, nearest), p.radius - 1e-3f);
        EXPECT_GT(p.radius, TableLayout::kBallRadius + 0.2f);
    }
}

TEST(TableGeometry, TheClothIsOneUpwardSheetWithoutGapsOrOverlaps)
{
    TableFixture t;
    platform::GameObject* bed = t.engine.find("Bed");
    // Asserted rather than expected, because the next line dereferences the bed.
    ASSERT_NE(bed, nullptr);
    const platform::MeshData& mesh = *bed->getComponent<platform::Renderer>()->mesh;
    float area = 0.0f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]];
        const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        const glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        // The cross product points up for this winding and is twice the triangle's area long. With
        // a = (0,0,0), b = (0,0,1), c = (1,0,0) it is (0,1,0), so the triangle adds 0.5. Swapping
        // b and c turns it down to -1.
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GE(n.y, 0.0f) << "triangle " << i / 3 << " faces down";
        area += 0.5f * n.y;
    }
    // The sheet's area is the outline's: holes bitten out of the rectangle inside the rails,
    // nothing covered twice and nothing left open.
    std::vector<glm::vec2> outline;
    // Takes the vertices in stored order as the border polygon. This holds only while the mesh
    // keeps each border point once, in order round the edge, with no inner vertices; otherwise the
    // outline area means nothing.
    for (const glm::vec3& p : mesh.positions) outline.push_back({p.x, p.z});
    // signedArea2 gives twice the area, with a sign that depends on the direction round the
    // outline, hence the half and the absolute value.
    const float outlineArea = 0.5f * std::abs(pool::tablemesh::signedArea2(outline));
    // An overlap makes the triangle sum larger than the outline and a gap makes it smaller, so one
    // comparison catches both, to a tenth of a percent.
    EXPECT_NEAR(area, outlineArea, 1e-3f * outlineArea);
    const float rectangle = 4.0f * TableLayout::kRailInnerX * TableLayout::kRailInnerZ;
    // Together the two limits let the six holes take between 4 and 12 square units, roughly 0.7 to
    // 2 each.
    EXPECT_LT(outlineArea, rectangle - 4.0f);  // six holes' worth less
    EXPECT_GT(outlineArea, rectangle - 12.0f);
}

TEST(Table, BallsStandStillWhereverTheyAreOnTheBed)
{
    // Most spots lie 0.05 inside the bed's bound of 6.1 by 12.3, several of them right before a
    // pocket, where a ball must not creep into the hole.
    const glm::vec3 spots[] = {
        onCloth(0, 0),         onCloth(6.05f, 5.0f),   onCloth(-3.0f, 12.25f),   onCloth(6.05f, 0.0f),
        onCloth(-6.05f, 0.2f), onCloth(6.05f, 12.25f), onCloth(-6.05f, -12.25f), onCloth(5.9f, -11.9f)};
    for (const glm::vec3& spot : spots) {
        SCOPED_TRACE(platform::testing::show(spot));
        TableFixture t;
        TableFixture::place(t.cueBall(), spot);
        t.engine.runFrames(180);
        // The distance is taken in all three axes, so sinking or rising fails just as sideways
        // drift does.
        EXPECT_LT(glm::distance(t.cueBall().transform().position(), spot), 2e-3f)
            << platform::testing::show(t.cueBall().transform().position());
        EXPECT_FALSE(TableFixture::isMarked(t.cueBall()));
    }
}

TEST(Table, CleanShotsDropTheBallInEachPocket)
{
    struct Case {
        const char* name;
        glm::vec3 ball;
        glm::vec3 aim;  // a point the ball must roll over: the pocket's mouth
    };
    const Case cases[] = {
        {"along the side cushion into a corner", onCloth(5.95f, 9.0f), onCloth(5.95f, 12.5f)},
        {"along the end cushion into a corner", onCloth(-3.0f, -12.1f), onCloth(-6.5f, -12.1f)},
        {"diagonally into a corner", onCloth(3.5f, -9.7f), onCloth(6.1f, -12.3f)},
        {"straight into a side pocket", onCloth(3.0f, 0.0f), onCloth(6.5f, 0.0f)},
        {"at an angle into a side pocket", onCloth(2.0f, -3.0f), onCloth(6.3f, 0.2f)},
    };
    for (const float speed : {10.0f, 20.0f, 35.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at speed " << speed);
            TableFixture t;
            platform::GameObject& target = t.placeBall(c.ball, 3);
            // For the straight side pocket shot, (3, 0) to (6.5, 0) gives atan2(3.5, 0), a heading
            // of 90 degrees, and the cue ball is then placed at (1, 0).
            const float heading = headingTo(c.ball, c.aim);
            const float a = glm::radians(heading);
            // The cue ball two units behind, on the line: a full, straight hit.
            TableFixture::place(t.cueBall(), c.ball - 2.0f * glm::vec3(std::sin(a), 0.0f, std::cos(a)));
            TableFixture::strike(t.cueBall(), heading, speed);
            const TableFixture::Outcome out = t.runUntilRest();
            EXPECT_TRUE(out.rested);
            // Only ball 3 is looked for, so a cue ball that follows it into the pocket does not
            // fail the case.
            EXPECT_NE(std::find(out.pocketed.begin(), out.pocketed.end(), 3), out.pocketed.end())
                << "ball ended at " << platform::testing::show(target.transform().position());
            EXPECT_LT(out.maxBedVerticalSpeed, 3.0f);
        }
    }
}

TEST(Table, ABadShotRattlesOutOfTheJaws)
{
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec3 aim;
    };
    const Case cases[] = {
        // Runs along the cushion past the hole's near edge into the side pocket's far jaw.
        {"into the side pocket's far jaw", onCloth(5.0f, -4.0f), onCloth(6.2f, 1.26f)},
        // Off the side cushion just short of the corner, then into the end cushion's jaw.
        {"into a corner's jaw", onCloth(4.5f, 9.5f), onCloth(6.5f, 11.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture t;
        auto& touches = t.cueBall().addComponent<CushionTouches>();
        // Lets the component just added wake before the stroke, so that it is ready for the first
        // cushion contact.
        t.engine.flushAwake();
        TableFixture::place(t.cueBall(), c.from);
        TableFixture::strike(t.cueBall(), headingTo(c.from, c.aim), 25.0f);
        const TableFixture::Outcome out = t.runUntilRest();
        EXPECT_TRUE(out.rested);
        EXPECT_TRUE(out.pocketed.empty());
        // It met a jaw: a cushion's end, off the straight faces.
        auto onJaw = [](glm::vec3 p) {
            // Absolute values fold the four quarters of the table into one, so a single set of
            // limits serves all the cushions.
            const float x = std::abs(p.x), z = std::abs(p.z);
            // A side face is broken by the side pocket and so has a limit at both ends; the end
            // face below runs through the middle and needs only the corner limit.
            const bool sideFace = std::abs(x - TableLayout::kCushionX) < 1e-3f && z > TableLayout::kSideJawZ + 1e-3f &&
                                  z < TableLayout::kCornerJawZ - 1e-3f;
            const bool endFace = std::abs(z - TableLayout::kCushionZ) < 1e-3f && x < TableLayout::kCornerJawX - 1e-3f;
            return !sideFace && !endFace;
        };
        // With no touches at all any_of is false, so a ball that misses the cushions fails here
        // too.
        EXPECT_TRUE(std::any_of(touches.points.begin(), touches.points.end(), onJaw))
            << touches.points.size() << " cushion touches, none on a jaw";
        // Out of that pocket's mouth again (it may roll anywhere after).
        EXPECT_GT(glm::distance(t.cueBall().transform().position(), c.aim), 2.0f)
            << platform::testing::show(t.cueBall().transform().position());
    }
}

TEST(Table, CushionHitsKeepTheBallOnTheBedAndSendItBack)
{
    struct Case {
        const char* name;
        glm::vec3 from;
        float heading;
    };
    const Case cases[] = {
        {"square into a side cushion", onCloth(3.5f, 5.0f), 90.0f},
        {"square into an end cushion", onCloth(1.0f, 9.0f), 0.0f},
        {"slanting into a side cushion", onCloth(-3.0f, -6.0f), -60.0f},
        {"slanting into an end cushion", onCloth(2.0f, -9.0f), 160.0f},
    };
    const float kStroke = pool::kFullStrokeSpeed;
    for (const float speed : {8.0f, 20.0f, kStroke}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << speed);
            TableFixture t;
            TableFixture::place(t.cueBall(), c.from);
            TableFixture::strike(t.cueBall(), c.heading, speed);
            glm::vec3 extreme(0.0f);
            bool leftBed = false;
            float fastestBack = 0.0f;
            const float a = glm::radians(c.heading);
            const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
            // Stepped frame by frame instead of run to rest, because the furthest point, the bed
            // flag and the return speed must be sampled on the way.
            for (int frame = 0; frame < 240; ++frame) {
                t.engine.runFrame();
                const glm::vec3 p = t.cueBall().transform().position();
                extreme = glm::max(extreme, glm::abs(p));
                // Latched: one frame with setData off is enough to fail, even if the ball is back
                // on the bed at the end.
                leftBed = leftBed || !t.cueBall().getComponent<pool::BallScript>()->setData;
                const glm::vec3 v = t.cueBall().getComponent<platform::RigidBody>()->velocity();
                // Speed against the stroke's direction. A mirror rebound from heading -60 turns
                // (-0.87, 0.5) into (0.87, 0.5), whose dot product with the stroke is -0.5, so
                // half the speed counts as coming back. A slant of 45 degrees or more from the
                // cushion's normal would give nothing on its first rebound.
                fastestBack = std::max(fastestBack, -glm::dot(v, out));
            }
            EXPECT_LE(extreme.x, 6.1f);
            EXPECT_LE(extreme.z, 12.3f);
            EXPECT_FALSE(leftBed);
            EXPECT_GT(fastestBack, 0.0f) << "the ball never came back";
            EXPECT_LT(std::abs(t.cueBall().transform().position().y - 0.98f), 0.01f);
        }
    }
}

TEST(Table, TheAimRayFromTheCueBallMeetsTheCushions)
{
    TableFixture t;
    const glm::vec3 spot = t.cueBall().transform().position();
    struct Case {
        float heading;
        bool endCushion;  // the aim line tells end cushions (|z| > 12.2) from side ones
    };
    const Case cases[] = {{0.0f, true},  {180.0f, true}, {90.0f, false},  {-90.0f, false},
                          {10.0f, true}, {60.0f, false}, {-150.0f, true}, {110.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        const float a = glm::radians(c.heading);
        // The ray starts at the cue ball's own centre, so the ball must not be reported as the
        // hit; its length of 100 outreaches the table from any spot on it.
        auto hit = t.engine.physics().raycast(spot, {std::sin(a), 0.0f, std::cos(a)}, 100.0f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NE(hit->gameObject, &t.cueBall());
        EXPECT_EQ(hit->gameObject->tag, "table") << hit->gameObject->name;
        // The limit 12.2 lies just inside the bed's bound of 12.3, while an end cushion's face
        // stands beyond that bound, so hits on it always pass the limit.
        EXPECT_EQ(std::abs(hit->point.z) > 12.2f, c.endCushion) << platform::testing::show(hit->point);
        // The cushion face stands where a touching ball's centre is on the bed's bound.
        const float face = c.endCushion ? TableLayout::kCushionZ : TableLayout::kCushionX;
        EXPECT_NEAR(c.endCushion ? std::abs(hit->point.z) : std::abs(hit->point.x), face, 1e-3f);
    }
}

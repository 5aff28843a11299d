// The mini map drawn in the real game scene's GUI pass, read back from the recorded drawing in
// screen pixels.
#include "support/GameFixture.h"
#include "support/GlmPrint.h"

#include "foundation/ConstOfMenu.h"
#include "shot/GameLayer.h"
#include "shot/MiniMap.h"
#include "table/BallScript.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/math/Transform.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::testing::near;
using pool::GameLayer;
using pool::MiniMap;
using pool::testing::GameFixture;

// The picture carries a name and nothing else. That is enough here, because the tests recognise a
// draw command by its texture's name and compare places, not pixels.
platform::Texture namedTexture(const std::string& name)
{
    auto data = std::make_shared<platform::TextureData>();
    data->name = name;
    return platform::Texture(std::move(data));
}

// The offsets in kScreens fit (816 - 480 * width / height) / 2: 1024x768 is 640 design units wide,
// so (816 - 640) / 2 = 88, while 1920x1080 is 853.33 wide and gives -18.6667. A wider screen
// therefore pulls the map left.
struct Screen {
    int width, height;
    float offset;  // design units the map moves right
};

// A started match on a screen, with named pictures in the map so its drawing can be told apart
// (a test engine has no asset folders).
struct MapGame {
    explicit MapGame(Screen screen, int billiard = 8) : game(billiard)
    {
        // The size is set before start(), so that whatever the match works out from the screen
        // while starting sees this one.
        game.engine().device().screenWidth = screen.width;
        game.engine().device().screenHeight = screen.height;
        game.start();
        map = game.allScript().getComponent<MiniMap>();
        // The map's own list sets how many names are given, 16 for eight-ball and 10 for
        // nine-ball. Icon i belongs to the ball whose ballId is i, which is how the tests find a
        // ball's icon.
        for (std::size_t i = 0; i < map->textures.size(); ++i)
            map->textures[i] = namedTexture("icon" + std::to_string(i));
        map->miniTable = namedTexture("table");
        map->cue = namedTexture("cue");
    }

    // The map's drawing of the next frame.
    std::vector<platform::GuiDrawCommand> drawing()
    {
        // One frame has to run first, since lastPass() holds what was already drawn. A change made
        // to the match or a ball shows up in the list only after this step.
        game.stepFrames(1);
        std::vector<platform::GuiDrawCommand> mine;
        for (const auto& cmd : game.engine().gui().lastPass()) {
            const std::string& n = cmd.texture.name();
            // rfind with start 0 is a prefix test, so it takes icon0 to icon15 alike. The commands
            // are copied, so a list stays usable after later frames replace the pass.
            if (n == "table" || n == "cue" || n.rfind("icon", 0) == 0) mine.push_back(cmd);
        }
        return mine;
    }

    // A design point on the screen.
    glm::vec2 pixel(glm::vec2 design)
    {
        const glm::vec3 p =
            platform::transformPoint(pool::ConstOfMenu::getMatrix(game.engine().device()), {design, 0.0f});
        return {p.x, p.y};
    }

    GameFixture game;
    MiniMap* map = nullptr;
};

// The pointers lead into cmds, so the caller must keep that list alive in a variable; passing the
// result of drawing() directly would leave them dangling. No match gives an empty vector.
std::vector<const platform::GuiDrawCommand*> named(const std::vector<platform::GuiDrawCommand>& cmds,
                                                   const std::string& name)
{
    std::vector<const platform::GuiDrawCommand*> found;
    for (const auto& cmd : cmds) {
        if (cmd.texture.name() == name) found.push_back(&cmd);
    }
    return found;
}

int idOf(const platform::GameObject& ball) { return ball.getComponent<pool::BallScript>()->ballId; }

const Screen kScreens[] = {{1920, 1080, -18.6667f}, {1024, 768, 88.0f},      {800, 480, 8.0f},
                           {1280, 800, 24.0f},      {2400, 1080, -125.333f}, {1700, 1000, 0.0f}};

TEST(MiniMap, TableAndOneIconPerBallAtTheMappedPlace)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        MapGame map(screen);
        const auto cmds = map.drawing();

        const auto table = named(cmds, "table");
        ASSERT_EQ(table.size(), 1u);
        // Corners 0 and 2 are opposite ones, so together they fix both place and size: 141.5 by
        // 76.5 design units.
        EXPECT_TRUE(near(table[0]->corners[0], map.pixel({screen.offset, 0.0f}), 1e-2f));
        EXPECT_TRUE(near(table[0]->corners[2], map.pixel({screen.offset + 141.5f, 76.5f}), 1e-2f));

        const pool::BallList& total = map.game.match().BallGroup_TOTAL;
        ASSERT_EQ(total.Count(), 16);
        for (const auto& entry : total) {
            const platform::GameObject& ball = *entry.get();
            SCOPED_TRACE(ball.name);
            const auto icons = named(cmds, "icon" + std::to_string(idOf(ball)));
            ASSERT_EQ(icons.size(), 1u);
            const glm::vec3 w = ball.transform().position();
            // The map is turned against the world: z runs to the right and x runs down, at 5
            // design units per world unit. A ball at x 2, z -4 has its icon's corner at offset +
            // 50, 45, and the icon is 5 units square.
            const glm::vec2 corner{screen.offset + 70.0f + 5.0f * w.z, 35.0f + 5.0f * w.x};
            EXPECT_TRUE(near(icons[0]->corners[0], map.pixel(corner), 1e-2f));
            EXPECT_TRUE(near(icons[0]->corners[2], map.pixel(corner + glm::vec2(5.0f)), 1e-2f));
        }
    }
}

TEST(MiniMap, KnownPlacesLandWhereTheTablePictureHasThem)
{
    MapGame map({800, 480, 8.0f});
    platform::GameObject& cueBall = map.game.cueBall();
    cueBall.transform().setPosition({0.0f, 0.98f, -8.0f});
    platform::GameObject& other = *map.game.match().BallGroup_TOTAL[1];
    other.transform().setPosition({0.0f, 0.98f, 0.0f});
    const auto cmds = map.drawing();
    const auto* atCentre = named(cmds, "icon" + std::to_string(idOf(other))).at(0);
    // These numbers are worked out by hand rather than through pixel(). World z 0 gives 70 and z
    // -8 gives 70 - 40 = 30, each moved by this screen's offset of 8; x 0 gives 35 for both balls.
    EXPECT_NEAR(atCentre->rect.x, 8.0f + 70.0f, 1e-2f);
    EXPECT_NEAR(atCentre->rect.y, 35.0f, 1e-2f);
    const auto* cue = named(cmds, "icon0").at(0);
    EXPECT_NEAR(cue->rect.x, 8.0f + 30.0f, 1e-2f);
    EXPECT_NEAR(cue->rect.y, 35.0f, 1e-2f);
}

TEST(MiniMap, APocketedBallLeavesTheMapAndTheCueBallStays)
{
    MapGame map({1920, 1080, -18.6667f});
    platform::GameObject& gone = *map.game.match().BallGroup_TOTAL[3];
    // The id is read now because the ball's component must not be asked for it after destroy().
    const int goneId = idOf(gone);
    // As the referee does before it destroys the ball.
    map.game.match().BallGroup_TOTAL.Remove(&gone);
    map.game.engine().destroy(gone);
    const auto cmds = map.drawing();
    EXPECT_TRUE(named(cmds, "icon" + std::to_string(goneId)).empty());
    EXPECT_EQ(named(cmds, "icon0").size(), 1u);
    int icons = 0;
    for (const auto& cmd : cmds) icons += cmd.texture.name().rfind("icon", 0) == 0 ? 1 : 0;
    EXPECT_EQ(icons, 15);
}

// The cue bar lies left of the cue ball and turns with the heading about the cue ball's centre
// on the map, clockwise on the screen for a positive heading (world +x is down on the map).
TEST(MiniMap, CueTurnsWithTheHeadingAboutTheCueBall)
{
    // At heading 0 the bar is 20 long and 2 thick, starting 7.5 from the pivot. A quarter turn
    // takes (x, y) to (-y, x), so (-27.5, 2) becomes (-2, -27.5) at 90. Keeping the corner order
    // lets the test tell a turn from a mirror image.
    struct Case {
        float heading;
        glm::vec2 corners[4];  // design units from the pivot, before the screen's scale
    };
    const Case cases[] = {
        {0.0f, {{-27.5f, 0.0f}, {-7.5f, 0.0f}, {-7.5f, 2.0f}, {-27.5f, 2.0f}}},
        {90.0f, {{0.0f, -27.5f}, {0.0f, -7.5f}, {-2.0f, -7.5f}, {-2.0f, -27.5f}}},
        {-90.0f, {{0.0f, 27.5f}, {0.0f, 7.5f}, {2.0f, 7.5f}, {2.0f, 27.5f}}},
        {180.0f, {{27.5f, 0.0f}, {7.5f, 0.0f}, {7.5f, -2.0f}, {27.5f, -2.0f}}},
    };
    for (const Screen& screen : {kScreens[0], kScreens[1]}) {
        MapGame map(screen);
        // The corners in the table are distances from the pivot, so they need the scale but no
        // offset: 1080 / 480 = 2.25, and 768 / 480 = 1.6.
        const float scale = static_cast<float>(screen.height) / 480.0f;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(screen.width) + " heading " + std::to_string(c.heading));
            // One match serves all four headings, so this also shows that the map takes the new
            // heading up in the next frame.
            map.game.match().totalRotation = c.heading;
            const auto cmds = map.drawing();
            const auto cue = named(cmds, "cue");
            ASSERT_EQ(cue.size(), 1u);
            const glm::vec3 b = map.game.cueBall().transform().position();
            const glm::vec2 pivot = map.pixel({screen.offset + 72.5f + 5.0f * b.z, 37.0f + 5.0f * b.x});
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(i);
                EXPECT_TRUE(near(cue[0]->corners[i], pivot + scale * c.corners[i], 2e-2f));
            }
            // pivotPoint is kept in design units, so it is compared without pixel() and without
            // the scale.
            EXPECT_TRUE(near(map.map->pivotPoint, glm::vec2(screen.offset + 72.5f + 5.0f * b.z, 37.0f + 5.0f * b.x)));
        }
    }
}

TEST(MiniMap, HiddenCueIsNotDrawnButTheTableAndBallsAre)
{
    MapGame map({1920, 1080, -18.6667f});
    // The map follows the renderer of the cue in the scene; nothing on the map itself is switched
    // here.
    map.game.cue().getComponent<platform::Renderer>()->setEnabled(false);
    const auto cmds = map.drawing();
    EXPECT_TRUE(named(cmds, "cue").empty());
    EXPECT_EQ(named(cmds, "table").size(), 1u);
    EXPECT_EQ(cmds.size(), 1u + 16u) << "the table and sixteen balls";
}

TEST(MiniMap, SwitchedOffDrawsNothing)
{
    MapGame map({1920, 1080, -18.6667f});
    map.game.match().isMiniMap = false;
    EXPECT_TRUE(map.drawing().empty());
    EXPECT_FALSE(map.game.engine().gui().lastPass().empty()) << "the game screen's buttons are still drawn";
    map.game.match().isMiniMap = true;
    // Table, sixteen balls and cue make 18, so switching back on restores the whole map within one
    // frame.
    EXPECT_EQ(map.drawing().size(), 1u + 16u + 1u);
}

TEST(MiniMap, IconsCoverTheRackOfTheGameType)
{
    struct Case {
        int billiard;
        std::size_t icons;
    };
    for (const Case c : {Case{8, 16u}, Case{9, 10u}}) {
        SCOPED_TRACE(c.billiard);
        // The offset 0 does not fit a 1920x1080 screen, but this test counts drawings and never
        // uses a place.
        MapGame map({1920, 1080, 0.0f}, c.billiard);
        EXPECT_EQ(map.map->textures.size(), c.icons);
        EXPECT_EQ(map.map->scale, 2.0f);
        // Every ball of the rack, the 9 of nine-ball included, has its icon.
        EXPECT_EQ(map.drawing().size(), 1u + c.icons + 1u);
    }
}

}  // namespace

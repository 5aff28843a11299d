#include "foundation/ScreenFit.h"
#include "menu/StartControl.h"
#include "scenes/Menus.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <functional>
#include <string>

namespace pool {
namespace {

// Cream titles and captions on the felt, with a shadow so they stand off the cloth.
constexpr glm::vec4 kTitle{1.0f, 0.93f, 0.72f, 1.0f};
// The colour each label gets from Layout::text; titles and headings replace it afterwards.
constexpr glm::vec4 kCaption{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.65f};
// The leaderboard's well: dark and see-through, so the rows read over the felt.
constexpr glm::vec4 kWell{0.03f, 0.10f, 0.06f, 0.78f};
constexpr glm::vec4 kHeading{1.0f, 0.82f, 0.38f, 1.0f};

// Seconds a canvas takes no presses after it appears: longer than a double tap's two taps apart.
constexpr float kTapGuard = 0.2f;

// Places the start menu's pieces in the 800 x 480 design area of the canvases.
class Layout {
public:
    // Keeps references only and is needed just while the menu is built; no callback captures the
    // Layout itself.
    Layout(platform::Engine& engine, StartControl& menu) : m_engine(engine), m_menu(menu) {}

    platform::GameObject& canvas(const char* name, bool backdrop)
    {
        platform::GameObject& object = m_engine.createObject(name);
        // A tap that shows the next canvas must not also press the button that comes up under
        // the finger, nor may the second tap of a double tap.
        auto& surface = object.addComponent<platform::UiCanvas>();
        surface.tapGuard = kTapGuard;
        surface.minTouchMm = ScreenFit::kMinTouchMm;
        surface.minCapitalMm = ScreenFit::kMinCapitalMm;
        if (backdrop) {
            platform::GameObject& back = under(object, "Backdrop");
            // The design area's picture, unstretched, with its cloth carried on to wider screens'
            // edges: the corner balls stay round.
            back.addComponent<platform::UiElement>().setDesignRect(0.0f, 0.0f, 800.0f, 480.0f);
            auto& image = back.addComponent<platform::UiImage>();
            image.sprite = m_engine.resources().sprite("menuBg");
            image.raycastTarget = false;
            image.fillSides = true;
        }
        return object;
    }

    // Creates a label with the shared style and returns it, so that callers can restyle it or hand
    // its address to the controller. It sets no wording.
    platform::UiText& text(platform::GameObject& parent, const char* name, float x, float y, float width, float height,
                           float size, platform::TextAnchor anchor = platform::TextAnchor::MiddleCenter)
    {
        platform::GameObject& object = under(parent, name);
        place(object, parent, x, y, width, height);
        auto& label = object.addComponent<platform::UiText>();
        label.fontSize = size;
        label.color = kCaption;
        label.alignment = anchor;
        // A long string runs past its rectangle instead of breaking, which also keeps the
        // leaderboard's columns at one line per row.
        label.wrap = false;
        label.shadowColor = kShadow;
        return label;
    }

    // Centred across the design area: 150 + 500 / 2 = 400, half of 800.
    platform::UiText& title(platform::GameObject& canvas, const char* name)
    {
        platform::UiText& label = text(canvas, name, 150.0f, 40.0f, 500.0f, 80.0f, 52.0f);
        label.color = kTitle;
        label.shadowOffset = {2.5f, 2.5f};
        return label;
    }

    // A button of the given picture; its caption, if any, is a label on it.
    platform::GameObject& button(platform::GameObject& parent, const char* name, const char* picture, float x, float y,
                                 float width, float height, std::function<void()> onClick)
    {
        platform::GameObject& object = under(parent, name);
        place(object, parent, x, y, width, height);
        object.addComponent<platform::UiImage>().sprite = m_engine.resources().sprite(picture);
        auto& pressable = object.addComponent<platform::UiButton>();
        // The pressed picture is found by name, so "btnPlain" needs a partner called
        // "btnPlainDown". A new button picture has to follow the same naming.
        pressable.pressedSprite = m_engine.resources().sprite(std::string(picture) + "Down");
        pressable.onClick = std::move(onClick);
        return object;
    }

    // A 256 x 64 button with a label as its child. Callers pass x = 272, which centres it: 272 +
    // 128 = 400. The returned reference is the label, not the button.
    platform::UiText& captioned(platform::GameObject& parent, const char* name, const char* picture, float x, float y,
                                std::function<void()> onClick)
    {
        platform::GameObject& b = button(parent, name, picture, x, y, 256.0f, 64.0f, std::move(onClick));
        platform::UiText& caption = text(b, "Caption", 0.0f, 0.0f, 256.0f, 60.0f, 26.0f);
        // The element was added by text() through place(), so the lookup finds it. Stretching
        // replaces the rectangle given just above and ties the caption to the button's size.
        caption.gameObject().getComponent<platform::UiElement>()->stretch();
        return caption;
    }

    // Ends at x = 138, short of the title's left edge at 150, and shares its middle line: 56 + 24
    // = 40 + 40 = 80.
    void back(platform::GameObject& canvas, std::function<void()> onClick)
    {
        // Beside the title, clear of the balls in the backdrop's corners.
        button(canvas, "Back", "btnBack", 90.0f, 56.0f, 48.0f, 48.0f, std::move(onClick));
    }

    StartControl& menu() { return m_menu; }

private:
    platform::GameObject& under(platform::GameObject& parent, const char* name)
    {
        platform::GameObject& object = m_engine.createObject(name);
        object.setParent(&parent, false);
        return object;
    }

    // On a canvas the rectangle is one of the design area; inside anything else, of the parent.
    static void place(platform::GameObject& object, const platform::GameObject& parent, float x, float y, float width,
                      float height)
    {
        // Only the direct parent is tested for a canvas. The "Well" panel has none, so a heading
        // at (20, 14) inside it lands at (190, 164) in the design area.
        auto& element = object.addComponent<platform::UiElement>();
        if (parent.getComponent<platform::UiCanvas>()) {
            element.setDesignRect(x, y, width, height);
        } else {
            element.setRect(x, y, width, height);
        }
    }

    platform::Engine& m_engine;
    StartControl& m_menu;
};

void buildStartCanvas(Layout& ui, platform::GameObject& canvas)
{
    StartControl& menu = ui.menu();
    menu.startTitle = &ui.title(canvas, "Title");
    // menu is a reference, so capturing it by reference binds the lambda to the StartControl
    // itself, and the callback stays valid after this function returns. The other builders rely on
    // the same thing.
    menu.StartText = &ui.captioned(canvas, "Start", "btnPlain", 272.0f, 250.0f, [&menu] { menu.clickStart(); });
}

void buildSelectCanvas(Layout& ui, platform::GameObject& canvas)
{
    StartControl& menu = ui.menu();
    menu.selectTitle = &ui.title(canvas, "Title");
    // The string passed to clickType is what tells the two choices apart: HardText labels the
    // button that sends "8ball", EasyText the one that sends "9ball".
    menu.HardText = &ui.captioned(canvas, "Hard", "btnPlain", 272.0f, 190.0f, [&menu] { menu.clickType("8ball"); });
    menu.EasyText = &ui.captioned(canvas, "Easy", "btnPlainBlue", 272.0f, 290.0f, [&menu] { menu.clickType("9ball"); });
    ui.back(canvas, [&menu] { menu.goStart(); });
}

// Three buttons 90 units apart, at y = 170, 260 and 350. The last ends at 414, inside the height
// of 480. Each passes its own string to clickMode.
void buildModeCanvas(Layout& ui, platform::GameObject& canvas)
{
    StartControl& menu = ui.menu();
    menu.modeTitle = &ui.title(canvas, "Title");
    platform::UiText& level = ui.text(canvas, "Level", 250.0f, 112.0f, 300.0f, 40.0f, 24.0f);
    level.color = kHeading;
    menu.LevelText1 = &level;
    menu.TimeTrialText =
        &ui.captioned(canvas, "TimeTrial", "btnPlain", 272.0f, 170.0f, [&menu] { menu.clickMode("time"); });
    menu.PracticeText =
        &ui.captioned(canvas, "Practice", "btnPlain", 272.0f, 260.0f, [&menu] { menu.clickMode("practice"); });
    menu.LeaderboardText =
        &ui.captioned(canvas, "Leaderboard", "btnPlainBlue", 272.0f, 350.0f, [&menu] { menu.clickMode("rank"); });
    ui.back(canvas, [&menu] { menu.goSelect(); });
}

void buildRankCanvas(Layout& ui, platform::GameObject& canvas, platform::Engine& engine)
{
    StartControl& menu = ui.menu();
    menu.rankTitle = &ui.title(canvas, "Title");
    platform::UiText& level = ui.text(canvas, "Level", 250.0f, 108.0f, 300.0f, 36.0f, 22.0f);
    level.color = kHeading;
    menu.LevelText2 = &level;

    platform::GameObject& well = engine.createObject("Well");
    well.setParent(&canvas, false);
    // Clear of the advert banner along the screen's bottom (up to 44 units high).
    well.addComponent<platform::UiElement>().setDesignRect(170.0f, 146.0f, 460.0f, 280.0f);
    auto& shade = well.addComponent<platform::UiImage>();
    shade.color = kWell;
    shade.raycastTarget = false;

    // Columns: rank, score, date; eight rows of 27 units under the headings.
    constexpr float kRows = 8 * 27.0f;
    auto heading = [&](const char* name, float x, float width) -> platform::UiText* {
        platform::UiText& label = ui.text(well, name, x, 10.0f, width, 34.0f, 24.0f);
        label.color = kHeading;
        return &label;
    };
    menu.rankFieldText = heading("RankField", 20.0f, 90.0f);
    menu.scoreFieldText = heading("ScoreField", 130.0f, 110.0f);
    menu.dateFieldText = heading("DateField", 260.0f, 180.0f);
    auto column = [&](const char* name, float x, float width) -> platform::UiText* {
        return &ui.text(well, name, x, 52.0f, width, kRows, 24.0f, platform::TextAnchor::UpperCenter);
    };
    // The menu numbers the rows it lists, and says so across them when there are none.
    menu.rankText = column("Rank", 20.0f, 90.0f);
    menu.emptyText = &ui.text(well, "Empty", 20.0f, 52.0f, 420.0f, 84.0f, 28.0f);
    menu.emptyText->wrap = true;
    menu.scoreText = column("Scores", 130.0f, 110.0f);
    menu.dateText = column("Dates", 260.0f, 180.0f);
    ui.back(canvas, [&menu] { menu.goMode(); });
}

}  // namespace

StartControl& buildStartMenu(platform::Engine& engine)
{
    platform::GameObject& object = engine.createObject("StartMenu");
    StartControl& menu = object.addComponent<StartControl>();
    // The source sits on the menu object itself rather than on a canvas, and the controller gets a
    // pointer to it for playing the click.
    auto& click = object.addComponent<platform::AudioSource>();
    click.clip = engine.resources().clip("menuClick");
    menu.click = &click;

    Layout ui(engine, menu);
    platform::GameObject& start = ui.canvas("CanvasStart", true);
    platform::GameObject& select = ui.canvas("CanvasSelect", true);
    platform::GameObject& mode = ui.canvas("CanvasMode", true);
    platform::GameObject& rank = ui.canvas("CanvasRank", true);
    buildStartCanvas(ui, start);
    buildSelectCanvas(ui, select);
    buildModeCanvas(ui, mode);
    buildRankCanvas(ui, rank, engine);
    // The controller receives the canvas objects themselves, for switching between them. Nothing
    // in this function hides a canvas.
    menu.CanvasStart = &start;
    menu.CanvasSelect = &select;
    menu.CanvasMode = &mode;
    menu.CanvasRank = &rank;

    // The sound button stays at the top right, over whichever canvas is shown.
    platform::GameObject& overlay = ui.canvas("CanvasSound", false);
    overlay.getComponent<platform::UiCanvas>()->sortOrder = 1;
    // Mirrors the Back button: it ends at 662 + 48 = 710, leaving 90 units on the right as Back
    // does on the left, at the same height and size.
    platform::GameObject& sound =
        ui.button(overlay, "Sound", "SoundOn", 662.0f, 56.0f, 48.0f, 48.0f, [&menu] { menu.SoundOnOFf(); });
    // Points at the button's own image, so the controller can swap its sprite between the two
    // loaded below. The button starts with the "SoundOn" picture.
    menu.SoundIcon = sound.getComponent<platform::UiImage>();
    menu.SoundOn = engine.resources().sprite("SoundOn");
    menu.SoundOff = engine.resources().sprite("SoundOff");
    return menu;
}

}  // namespace pool

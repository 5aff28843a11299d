#pragma once
// The real menu scene, built headless with either front end, pressed through the pointer.
#include "support/HeadlessScene.h"

#include "scenes/Scenes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pool::testing {

/// Writes the game's trace into a file of the test's own for as long as it lives.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    /// The events written so far, by name, in order: the whole line of each.
    std::vector<std::string> events(const std::string& name) const;
    /// The names of every event written so far, in order.
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_file;
};

class MenuFixture {
public:
    /// Loads "MenuScene" with the front end on a screen of w x h pixels, in the device language
    /// given, with its pictures from `resources` (none found when null); "GameScene" is a stand-in
    /// that records its loads. The menu's first frame has not run yet.
    explicit MenuFixture(MenuFrontEnd menu, std::unique_ptr<platform::Prefs> prefs = nullptr, int width = 800,
                         int height = 480, platform::SystemLanguage language = platform::SystemLanguage::English,
                         std::unique_ptr<platform::Resources> resources = nullptr);

    MenuFixture(const MenuFixture&) = delete;
    MenuFixture& operator=(const MenuFixture&) = delete;

    platform::testing::HeadlessScene& scene() { return m_scene; }
    platform::Engine& engine() { return m_scene.engine(); }
    platform::Prefs& prefs() { return m_scene.prefs(); }
    void stepFrames(int count) { m_scene.stepFrames(count); }

    /// Pixels (origin bottom left) of a point of the 800 x 480 design area.
    glm::vec2 designToPixels(glm::vec2 design);
    /// Pointer down at a design point, one frame, up, one frame.
    void clickDesign(glm::vec2 design);
    /// The same on the centre of the active retained-UI object of that name, after the frames a
    /// canvas that just appeared ignores taps; false if there is no such object.
    bool clickUi(const std::string& objectName);
    /// Frames clickUi lets pass before it presses: more than a start-menu canvas's tap guard.
    static constexpr int kSettleFrames = 14;
    /// A drag from one design point to another in `steps` moves of a frame each, then up.
    void dragDesign(glm::vec2 from, glm::vec2 to, int steps);
    void back();

    /// Times "GameScene" was loaded.
    int gameLoads() const { return *m_gameLoads; }
    /// Loads the menu again as the HUD's back-to-menu does (sets isFromGame first).
    void returnFromGame();

private:
    platform::testing::HeadlessScene m_scene;
    std::shared_ptr<int> m_gameLoads = std::make_shared<int>(0);
};

}  // namespace pool::testing

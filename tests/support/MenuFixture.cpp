/*
 * Opens the menu scene on a headless engine and plays it through queued taps, drags and the back
 * key, with a bare substitute for the game scene that only counts how often it is loaded.
 * Positions are given in the menu's design coordinates or by UI object name and turned into
 * pointer pixels, whose y runs from the bottom. TraceCapture records the trace events of one test
 * in a file of its own and reads them back by name.
 */
#include "support/MenuFixture.h"
#include "support/GameFixture.h"

#include "foundation/ConstOfMenu.h"
#include "foundation/Settings.h"

#include "platform/device/Trace.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace pool::testing {

TraceCapture::TraceCapture()
{
    // There is a current test only while one is running, so a TraceCapture has to be created
    // inside a test or its fixture.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_file =
        std::filesystem::path(::testing::TempDir()) / (std::string("solopool-trace-") + test->test_suite_name() + "-" +
                                                       test->name() + "-" + std::to_string(::getpid()) + ".jsonl");
    platform::trace::open(m_file);
}

// The trace is closed before its file is removed.
TraceCapture::~TraceCapture()
{
    platform::trace::close();
    std::filesystem::remove(m_file);
}

std::vector<std::string> TraceCapture::events(const std::string& name) const
{
    std::vector<std::string> found;
    std::ifstream in(m_file);
    for (std::string line; std::getline(in, line);) {
        // The closing quote is part of the search, so asking for "shot" does not also find
        // "shotEnd".
        if (line.find("\"event\":\"" + name + "\"") != std::string::npos) found.push_back(line);
    }
    return found;
}

std::vector<std::string> TraceCapture::names() const
{
    std::vector<std::string> found;
    std::ifstream in(m_file);
    const std::string key = "\"event\":\"";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const std::size_t begin = at + key.size();
        // Takes the text up to the next quote: a line with "event":"load" yields load.
        found.push_back(line.substr(begin, line.find('"', begin) - begin));
    }
    return found;
}

MenuFixture::MenuFixture(MenuFrontEnd menu, std::unique_ptr<platform::Prefs> prefs, int width, int height,
                         platform::SystemLanguage language, std::unique_ptr<platform::Resources> resources)
    : m_scene(std::move(prefs), std::move(resources))
{
    m_scene.device().language = language;

    // Language and screen size are set before the menu scene is loaded, so it is built with them
    // from the start.
    m_scene.device().screenWidth = width;
    m_scene.device().screenHeight = height;
    registerScenes(engine(), menu);
    // The scene callback holds its own share of the counter, so it stays valid however long the
    // engine keeps the callback.
    std::shared_ptr<int> loads = m_gameLoads;
    engine().registerScene("GameScene", [loads](platform::Engine& e) {
        ++*loads;
        e.createObject("AllScript");
    });
    engine().loadScene("MenuScene");
}

glm::vec2 MenuFixture::designToPixels(glm::vec2 design)
{
    const platform::Device& device = m_scene.device();
    // The fourth component is 1 so that the matrix's translation applies to the point as well as
    // its scale.
    const glm::vec4 gui = ConstOfMenu::getMatrix(device) * glm::vec4(design, 0.0f, 1.0f);
    return {gui.x, static_cast<float>(device.screenHeight) - gui.y};
}

void MenuFixture::clickDesign(glm::vec2 design)
{
    const glm::vec2 p = designToPixels(design);
    m_scene.pointerDown(p);
    stepFrames(1);
    m_scene.pointerUp(p);
    stepFrames(1);
}

// True means that the tap was delivered, not that anything answered it; false means that the
// object, its element or a canvas at the root of its tree is absent, and then no frame is run.
bool MenuFixture::clickUi(const std::string& objectName)
{
    platform::GameObject* object = engine().find(objectName);
    if (!object) return false;
    const platform::UiElement* element = object->getComponent<platform::UiElement>();
    const platform::GameObject* root = object;
    while (root->parent()) root = root->parent();
    const platform::UiCanvas* canvas = root->getComponent<platform::UiCanvas>();
    if (!element || !canvas) return false;
    const platform::UiRect r = element->rect();
    const glm::vec2 screen = canvas->toScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    const glm::vec2 p(screen.x, static_cast<float>(m_scene.device().screenHeight) - screen.y);
    // As a player would: a little after the canvas came up, not in the frames it ignores taps.
    stepFrames(kSettleFrames);
    m_scene.pointerDown(p);
    stepFrames(1);
    m_scene.pointerUp(p);
    stepFrames(1);
    return true;
}

void MenuFixture::dragDesign(glm::vec2 from, glm::vec2 to, int steps)
{
    m_scene.pointerDown(designToPixels(from));
    stepFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // One move per frame in equal parts: from x = 0 to 100 in 4 steps, the pointer passes 25,
        // 50, 75 and 100, so the release comes where the last move ended.
        m_scene.pointerMove(designToPixels(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
        stepFrames(1);
    }
    m_scene.pointerUp(designToPixels(to));
    stepFrames(1);
}

void MenuFixture::back()
{
    m_scene.backKey();
    stepFrames(1);
}

void MenuFixture::returnFromGame()
{
    // The flag is raised before the load, so the menu finds it set when it is built. Without a
    // Settings object the menu is simply loaded again.
    if (Settings* settings = Settings::control.get()) settings->isFromGame = true;
    engine().loadScene("MenuScene");
}

}  // namespace pool::testing

#include "shot/MiniMap.h"
#include "foundation/ConstOfGame.h"
#include "foundation/ConstOfMenu.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "shot/PowerBar.h"
#include "table/BallScript.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/math/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <string>

namespace pool {
namespace {

// The table picture's proportions, design units before the scale.
constexpr float kTableWidth = 283.0f;
constexpr float kTableHeight = 153.0f;
constexpr float kIconSize = 5.0f;
constexpr float kCueLength = 20.0f;
constexpr float kCueThickness = 2.0f;

}  // namespace

float MiniMap::screenOffset(int width, int height)
{
    // Beside the power bar at the screen's left edge, as the bar keeps to it on every shape.
    return height > 0 ? PowerBar::offsetFor(width, height) : 0.0f;
}

void MiniMap::start()
{
    guiInvert = ConstOfMenu::getMatrix(engine().device());
    scale = ConstOfGame::miniMapScale;
    InitMiniTexture(Match::of(*this).gameType(engine().prefs()));
    platform::Resources& resources = engine().resources();
    miniTable = resources.texture("minitable");
    cue = resources.texture("cueMini");
}

void MiniMap::InitMiniTexture(int gameType)
{
    // One more than the numbered balls, since index 0 is the cue ball's icon. Any type other than
    // kEightBall gets the 10.
    const int count = gameType == kEightBall ? 16 : 10;
    textures.assign(static_cast<std::size_t>(count), platform::Texture());
    platform::Resources& resources = engine().resources();
    for (int i = 0; i < count; ++i)
        textures[static_cast<std::size_t>(i)] = resources.texture("minimap" + std::to_string(i));
}

void MiniMap::drawMiniMap()
{
    const platform::Device& device = engine().device();
    if (!Match::of(*this).isMiniMap) return;
    // The pivot's mapping follows the screen as it is now, as the game screen's matrix does.
    guiInvert = ConstOfMenu::getMatrix(device);
    const float o = screenOffset(device.screenWidth, device.screenHeight);
    platform::Gui& gui = engine().gui();
    gui.drawTexture({o, 0.0f, kTableWidth / scale, kTableHeight / scale}, miniTable);

    for (const auto& entry : Match::of(*this).BallGroup_TOTAL) {
        const platform::GameObject* ball = entry.get();
        if (!ball) continue;
        const BallScript* script = ball->getComponent<BallScript>();
        if (!script || script->ballId < 0 || script->ballId >= static_cast<int>(textures.size())) continue;
        const glm::vec2 at = mapPoint(ball->transform().position(), o);
        gui.drawTexture({at.x, at.y, kIconSize, kIconSize}, textures[static_cast<std::size_t>(script->ballId)]);
    }

    // While the balls roll the cue is hidden, and so is its bar.
    const platform::GameObject* cueObject = engine().find("Cue");
    const platform::Renderer* cueLook = cueObject ? cueObject->getComponent<platform::Renderer>() : nullptr;
    if (!cueLook || !cueLook->enabled()) return;
    const platform::GameObject* pivotObject = engine().find("CueObject");
    const platform::GameObject* cueBall = engine().find("CueBall");
    if (!pivotObject || !cueBall) return;
    const glm::vec3 c = pivotObject->transform().position();
    const glm::vec3 b = cueBall->transform().position();
    pivotPoint = {o + 72.5f + 5.0f * b.z, 37.0f + 5.0f * b.x};
    // The GUI turns about a screen pixel, so the design point goes through the matrix first.
    const glm::vec3 pivot = platform::transformPoint(guiInvert, {pivotPoint, 0.0f});
    // Not undone: the game screen sets its matrix afresh at the start of its next pass.
    gui.rotateAroundPivot(Match::of(*this).totalRotation, {pivot.x, pivot.y});
    gui.drawTexture({o + 45.0f + 5.0f * c.z, 37.0f + 5.0f * c.x, kCueLength, kCueThickness}, cue);
}

}  // namespace pool

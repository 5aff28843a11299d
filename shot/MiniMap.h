#pragma once
#include "platform/core/Component.h"
#include "platform/resources/Texture.h"

#include <glm/glm.hpp>

#include <vector>

namespace pool {

/// The small top view of the table in the corner of the game screen: the table, an icon per
/// ball at its place and, while the cue is shown, the cue turned to the heading.
class MiniMap : public platform::Component {
public:
    std::vector<platform::Texture> textures;  // ball icons by ballId
    platform::Texture miniTable;
    platform::Texture cue;
    float scale = 2.0f;          // divisor of the table picture's size
    glm::vec2 pivotPoint{0.0f};  // the cue ball's centre on the map, design units
    glm::mat4 guiInvert{1.0f};   // design units to screen pixels (the matrix itself)

    void start() override;

    /// Draws the map under the game screen's design matrix; the last drawing of its pass.
    void drawMiniMap();
    /// Loads the ball icons of a game type: 16 for eight-ball, 10 for nine-ball.
    /// Loads the ball icons of a game type (8 or 9, as the match decoded it).
    void InitMiniTexture(int gameType);

    /// How far the map moves right (negative: left) to keep to the screen's left edge with the
    /// power bar, design units: in on screens narrower than 1.7 : 1, out on wider ones.
    static float screenOffset(int width, int height);
    /// Where a world point's icon has its top-left corner on the map, design units.
    static glm::vec2 mapPoint(glm::vec3 world, float offset)
    {
        return {offset + 70.0f + 5.0f * world.z, 35.0f + 5.0f * world.x};
    }
};

}  // namespace pool

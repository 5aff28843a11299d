#pragma once
#include "match/TableFeel.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/resources/Texture.h"

#include <vector>

namespace pool {

/// Racks the numbered balls at the start of a match: a triangle of 15 for eight-ball, a
/// diamond of 9 for nine-ball, the 8 ball always in the middle of the third row.
class InitAllBalls : public platform::Component {
public:
    platform::Ref<platform::GameObject> ball;  // the template of a racked ball; set in the scene
    std::vector<platform::Texture> textures;   // entry i: the picture of ball i

    /// Racks the balls of a game type (8 or 9, as the match decoded it) into the match's lists.
    void initAllBalls(int gameType);
    /// The value for each rack position (ball number - 1); `index` is fixed at position 4.
    std::vector<int> RandomArray(int length, int index);

    /// The apex ball's spot (the foot spot) along the table's long axis.
    static constexpr float kFootSpotZ = 5.8f;
    /// The Real rack: spots 1.006 ball widths apart, each ball up to 0.002 off its spot, so that
    /// neighbours never overlap and the gaps run from nothing to about 0.6 mm.
    static constexpr float kRealPitch = 1.006f;
    static constexpr float kRackJitter = 0.002f;

    /// Rack position p of a game type as a world position (its spot, before any jitter).
    static glm::vec3 rackPosition(int position, bool nineBall, TableFeel feel = TableFeel::Classic);
    /// Balls in row r (1 to 5).
    static int rowCount(int row, bool nineBall);
};

}  // namespace pool

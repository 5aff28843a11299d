#pragma once
#include "foundation/BallList.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/gui/Gui.h"

#include <glm/glm.hpp>

#include <array>

namespace pool {

class InitAllBalls;
class Logic;
class MiniMap;

/// The game screen: starts the match on its first frame, draws the shot buttons and runs the
/// cue stroke. Also holds the class-level state of the running match.
class GameLayer : public platform::Component {
public:
    enum ButtonS { Go = 0, Far = 1, Near = 2, Left = 3, Right = 4, M = 5, firstV = 6, freeV = 7, thirdV = 8 };

    // The running match, shared by the game scene's components.
    static BallList BallGroup_ONE_EIGHT;  // eight-ball: balls 1-7 on the table
    static BallList BallGroup_TWO_EIGHT;  // eight-ball: balls 9-15 on the table
    static BallList BallGroup_ONE_NINE;   // nine-ball: object balls but the 8 on the table
    static BallList BallGroup_TOTAL;      // every ball on the table, the cue ball at index 0
    static int ballInNum;                 // numbered balls pocketed; never the 8 or the cue ball
    static float totalRotation;           // aim heading, degrees: the stroke leaves along (sin, 0, cos)
    static bool TOTAL_FLAG;               // aiming phase
    static bool isStartAction;            // the stroke animation runs

    /// Returns the match state to its start values, before a scene is (re)loaded.
    static void resetAllStaticData();

    bool isFirstActionOver = false;
    bool isSecondActionOver = false;
    glm::mat4 guiMatrix{1.0f};
    std::array<platform::GuiStyle, 9> btnStyle;  // set in the scene
    platform::AudioClip startSound;              // set in the scene

    void start() override;
    void onGUI() override;

    /// The design rectangle of a shot button.
    static platform::GuiRect buttonRect(ButtonS button);

private:
    void DrawButtons();
    void cueRunAction();
    void startStroke();
    void turnAim(float degrees);

    platform::Ref<Logic> logic;
    platform::Ref<MiniMap> miniMap;
    platform::Ref<InitAllBalls> initClass;
};

}  // namespace pool

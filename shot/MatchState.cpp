// The class-level values of the running match and their reset.
#include "foundation/ConstOfGame.h"
#include "shot/CamControl.h"
#include "shot/GameLayer.h"
#include "shot/MiniMap.h"
#include "shot/PowerBar.h"

namespace pool {

BallList GameLayer::BallGroup_ONE_EIGHT;
BallList GameLayer::BallGroup_TWO_EIGHT;
BallList GameLayer::BallGroup_ONE_NINE;
BallList GameLayer::BallGroup_TOTAL;
int GameLayer::ballInNum = 0;
float GameLayer::totalRotation = 0.0f;
bool GameLayer::TOTAL_FLAG = true;
bool GameLayer::isStartAction = false;

int CamControl::curCam = 1;
glm::vec3 CamControl::prePosition{0.0f};
bool CamControl::touchFlag = true;

int PowerBar::tipIndex = 0;
int PowerBar::restBars = 22;
int PowerBar::showTime = 720;

bool MiniMap::isMiniMap = true;

void GameLayer::resetAllStaticData()
{
    BallGroup_ONE_EIGHT.Clear();
    BallGroup_TWO_EIGHT.Clear();
    BallGroup_ONE_NINE.Clear();
    BallGroup_TOTAL.Clear();
    ballInNum = 0;
    totalRotation = 0.0f;
    TOTAL_FLAG = true;
    isStartAction = false;
    CamControl::curCam = 1;
    CamControl::prePosition = glm::vec3(0.0f);
    CamControl::touchFlag = true;
    PowerBar::showTime = 720;
    PowerBar::restBars = 22;
    ConstOfGame::kitBallNum = 0;
    // tipIndex is set by the power bar at each match start; isMiniMap is the player's choice.
}

}  // namespace pool

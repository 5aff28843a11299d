/*
 * Holds the state the match's components share and answers which rules and table feel apply.
 * Stored preferences are read on first request and then cached, so a value changed during play
 * stays without effect on the running match. resetAllStaticData drops those caches along with the
 * play state, and the next request reads the preferences again.
 */
#include "match/Match.h"
#include "foundation/ConstOfGame.h"
#include "foundation/PrefKeys.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"

namespace pool {

Match& Match::of(platform::Engine& engine) { return engine.runState<Match>(); }

Match& Match::of(const platform::Component& component) { return of(component.engine()); }

void Match::readMode(const platform::Prefs& prefs)
{
    // One flag guards both values: whichever of gameType or isTimeTrial is asked first fixes the
    // two together until the next reset.
    if (m_modeRead) return;
    m_modeRead = true;
    m_gameType = decodeGameType(prefs.getInt(prefkeys::billiard));
    m_timeTrial = decodeTimeTrial(prefs.getInt(prefkeys::isTime));
}

TableFeel Match::tableFeel(const platform::Prefs& prefs)
{
    // Read on its own: the table is built before the match's first frame reads its mode.
    if (!m_feelRead) m_tableFeel = chosenTableFeel(prefs);
    m_feelRead = true;
    return m_tableFeel;
}

int Match::gameType(const platform::Prefs& prefs)
{
    readMode(prefs);
    return m_gameType;
}

bool Match::isTimeTrial(const platform::Prefs& prefs)
{
    readMode(prefs);
    return m_timeTrial;
}

TableFeel Match::chosenTableFeel(const platform::Prefs& prefs) const
{
    // A feel set for the run wins over the stored one and is not written to the preferences here.
    return tableFeelForRun ? *tableFeelForRun : decodeTableFeel(prefs.getInt(prefkeys::tableFeel));
}

void Match::chooseTableFeel(platform::Prefs& prefs, TableFeel feel)
{
    prefs.setInt(prefkeys::tableFeel, encodeTableFeel(feel));
    // Left set, the run's feel would keep overriding the value just stored. m_tableFeel is
    // untouched, so a feel already read stays for this match.
    tableFeelForRun.reset();
}

void Match::setUpScreenFactors(const platform::Device& device)
{
    // The remembered size starts at -1 by -1, so the first call with a real screen size computes
    // the factors.
    if (device.screenWidth == m_factorsWidth && device.screenHeight == m_factorsHeight) return;
    m_factorsWidth = device.screenWidth;
    m_factorsHeight = device.screenHeight;
    const glm::vec2 f = ConstOfGame::dragFactors(device.screenWidth, device.screenHeight);
    SCALEX = f.x;
    SCALEY = f.y;
}

void Match::resetAllStaticData()
{
    BallGroup_ONE_EIGHT.Clear();
    BallGroup_TWO_EIGHT.Clear();
    BallGroup_ONE_NINE.Clear();
    BallGroup_TOTAL.Clear();
    ballInNum = 0;
    totalRotation = 0.0f;
    phase = TurnPhase::Aiming;
    curCam = 1;
    prePosition = glm::vec3(0.0f);
    touchFlag = true;
    showTime = ConstOfGame::TIME_TRIAL_SECONDS;
    restBars = ConstOfGame::POWER_STEPS;
    kitBallNum = 0;
    strokesPlayed = 0;
    firstContact = -1;
    // The next match reads the stored game type and mode afresh.
    m_modeRead = false;
    // A feel chosen during the last match takes hold through this: the next tableFeel call asks
    // chosenTableFeel again.
    m_feelRead = false;
}

}  // namespace pool

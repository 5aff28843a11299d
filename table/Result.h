#pragma once
#include "match/Outcome.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Hook.h"

#include <string>
#include <vector>

namespace platform {
class Device;
class Prefs;
}  // namespace platform

namespace pool {

class Logic;

/// Ends a match: stops the countdown and the referee, stills the balls, records a won time
/// trial and opens the HUD's window. Owns the format of the score records.
class Result : public platform::Component {
public:
    platform::Ref<Logic> logic;
    /// The match is ending, before anything else of it happens: the countdown stops.
    platform::Hook<> matchEnding;
    /// The outcome is settled and recorded (true: won): the HUD opens its window.
    platform::Hook<bool> outcomeReady;

    void awake() override;

    void goVectorScene(EndReason why = EndReason::Cleared);
    /// `ball` is the ball that decided it (0 when none did, as when the time is up).
    void goLoseScene(EndReason why = EndReason::None, int ball = 0);
    /// An outcome has been declared in this match; a later one records nothing and opens nothing.
    bool outcomeDeclared() const { return m_declared; }
    /// Why the match ended, and the ball that ended it; None and 0 before the outcome.
    EndReason reason() const { return m_reason; }
    int reasonBall() const { return m_reasonBall; }

    /// Appends a record "month/day/year,score" to "gameData" (eight-ball).
    static void SaveDataAdvance(platform::Prefs& prefs, const platform::Device& device, int score);
    /// The same for "gameDataBasic" (every other game type).
    static void SaveDataBasic(platform::Prefs& prefs, const platform::Device& device, int score);
    /// The stored records split at every ';', empty pieces kept: no records gives one "".
    static std::vector<std::string> LoadDataAdvance(const platform::Prefs& prefs);
    static std::vector<std::string> LoadDataBasic(const platform::Prefs& prefs);

    /// One record's text for a date and a score, without leading zeros.
    static std::string recordText(int year, int month, int day, int score);

private:
    bool endMatch();
    static void appendRecord(platform::Prefs& prefs, const char* key, const platform::Device& device, int score);
    static std::vector<std::string> loadRecords(const platform::Prefs& prefs, const char* key);

    bool m_declared = false;
    EndReason m_reason = EndReason::None;
    int m_reasonBall = 0;
};

}  // namespace pool

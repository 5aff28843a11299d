#include "table/Result.h"
#include "foundation/PrefKeys.h"
#include "match/Match.h"
#include "table/Logic.h"

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/device/Trace.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"

namespace pool {

void Result::awake() { logic = getComponent<Logic>(); }

// Steps shared by both outcomes. False when the match already has its outcome: one match has
// one outcome, so a second declaration (a later ball of the same judging pass) does nothing.
bool Result::endMatch()
{
    if (m_declared) return false;
    m_declared = true;
    matchEnding.emit();
    if (Logic* referee = logic.get()) referee->setEnabled(false);
    Match& match = Match::of(*this);
    match.phase = TurnPhase::Over;
    for (const auto& entry : match.BallGroup_TOTAL) {
        platform::GameObject* ball = entry.get();
        if (!ball) continue;
        if (platform::RigidBody* body = ball->getComponent<platform::RigidBody>()) {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
    }
    return true;
}

void Result::goVectorScene(EndReason why)
{
    if (!endMatch()) return;
    m_reason = why;
    m_reasonBall = why == EndReason::Cleared ? 8 : 0;
    Match& match = Match::of(*this);
    platform::trace::event("outcome", {{"won", true},
                                       {"showTime", match.showTime},
                                       {"reason", std::string(outcomeWord(why))},
                                       {"strokes", match.strokesPlayed}});
    platform::Prefs& prefs = engine().prefs();
    if (match.isTimeTrial(prefs)) {
        if (match.isEightBall(prefs)) {
            SaveDataAdvance(prefs, engine().device(), match.showTime);
        } else {
            SaveDataBasic(prefs, engine().device(), match.showTime);
        }
    }
    outcomeReady.emit(true);
}

void Result::goLoseScene(EndReason why, int ball)
{
    if (!endMatch()) return;
    m_reason = why;
    m_reasonBall = ball;
    const Match& match = Match::of(*this);
    platform::trace::event("outcome", {{"won", false},
                                       {"showTime", match.showTime},
                                       {"reason", std::string(outcomeWord(why))},
                                       {"strokes", match.strokesPlayed}});
    outcomeReady.emit(false);
}

std::string Result::recordText(int year, int month, int day, int score)
{
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) + "," + std::to_string(score);
}

void Result::appendRecord(platform::Prefs& prefs, const char* key, const platform::Device& device, int score)
{
    // One reading of the date: separate readings for year, month and day could mix two days
    // at midnight.
    const platform::LocalDate date = device.localDate();
    const std::string record = recordText(date.year, date.month, date.day, score);
    std::string current = prefs.getString(key);
    // A list of records stored as a number (by hand, or by another tool) is no list, but it is
    // the player's: kept as the first piece, and said, rather than written over.
    if (current.empty() && prefs.hasKey(key) && prefs.getString(key, "-") == "-") {
        current = std::to_string(prefs.getInt(key));
        platform::log::warn(std::string("scores: '") + key + "' held the number " + current +
                            " instead of records; kept it before the new record");
    }
    // "saved" means committed: a store that failed the write (and said so) is no saved record.
    if (prefs.setString(key, current.empty() ? record : current + ";" + record)) {
        platform::trace::event("saved", {{"key", std::string(key)}, {"record", record}});
    }
}

void Result::SaveDataAdvance(platform::Prefs& prefs, const platform::Device& device, int score)
{
    appendRecord(prefs, prefkeys::gameData, device, score);
}

void Result::SaveDataBasic(platform::Prefs& prefs, const platform::Device& device, int score)
{
    appendRecord(prefs, prefkeys::gameDataBasic, device, score);
}

std::vector<std::string> Result::loadRecords(const platform::Prefs& prefs, const char* key)
{
    const std::string value = prefs.getString(key);
    std::vector<std::string> records;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = value.find(';', begin);
        records.push_back(value.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return records;
}

std::vector<std::string> Result::LoadDataAdvance(const platform::Prefs& prefs)
{
    return loadRecords(prefs, prefkeys::gameData);
}

std::vector<std::string> Result::LoadDataBasic(const platform::Prefs& prefs)
{
    return loadRecords(prefs, prefkeys::gameDataBasic);
}

}  // namespace pool

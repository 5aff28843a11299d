#pragma once

namespace pool {

/// Why a match ended. Each has a short, stable word for the trace (outcomeWord), which scripts
/// and the README rely on: add new ones, never rename one.
enum class EndReason {
    None,          // no reason given (an outcome declared from outside the rules)
    Cleared,       // won: the 8 went down after the player's group (or every other ball)
    OtherGroup,    // lost, eight-ball: a ball of the other group dropped
    EarlyEight,    // lost, eight-ball: the 8 dropped before the player's group was cleared
    EightNotLast,  // lost, nine-ball: the 8 dropped while other balls stood on the table
    TimeUp,        // lost: the time trial's clock reached zero
};

/// The trace's word for a reason: "none", "cleared", "other-group", "early-eight",
/// "eight-not-last", "time-up".
constexpr const char* outcomeWord(EndReason reason)
{
    switch (reason) {
    case EndReason::Cleared: return "cleared";
    case EndReason::OtherGroup: return "other-group";
    case EndReason::EarlyEight: return "early-eight";
    case EndReason::EightNotLast: return "eight-not-last";
    case EndReason::TimeUp: return "time-up";
    case EndReason::None: break;
    }
    return "none";
}

/// What a notice after a stroke tells the player. The trace's words (noticeWord) are stable.
enum class NoticeKind {
    Rules,              // before the first stroke: a forbidden ball ends the match
    CueBallRespotted,   // the cue ball went in and stands on its spot again
    GroupSet,           // eight-ball: the player's group is settled (ball: 1 solids, 2 stripes)
    OtherGroupDropped,  // eight-ball: a ball of the group that is not the player's dropped freely
    WrongFirstContact,  // eight-ball: the cue ball first touched a ball of the other group
};

/// "rules", "cue-ball-respotted", "group-set", "other-group-dropped", "wrong-first-contact".
constexpr const char* noticeWord(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Rules: return "rules";
    case NoticeKind::CueBallRespotted: return "cue-ball-respotted";
    case NoticeKind::GroupSet: return "group-set";
    case NoticeKind::OtherGroupDropped: return "other-group-dropped";
    case NoticeKind::WrongFirstContact: return "wrong-first-contact";
    }
    return "rules";
}

/// One notice: its kind and the ball (or group) it names, 0 when it names none.
struct Notice {
    NoticeKind kind = NoticeKind::Rules;
    int ball = 0;
    bool operator==(const Notice&) const = default;
};

}  // namespace pool

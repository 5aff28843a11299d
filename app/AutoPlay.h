#pragma once
#include "platform/device/Random.h"
#include "platform/input/Input.h"

#include <glm/glm.hpp>

#include <deque>
#include <optional>
#include <vector>

namespace platform {
class Engine;
}

namespace pool {

/// The game's own player (--autoplay), for demonstrations and tests. When aiming begins it reads
/// the table, picks a legal ball and a pocket by ghost-ball geometry, and plays the stroke as a
/// person would, through pointer events only: horizontal drags in the view behind the cue turn
/// the aim, a press on the power bar sets the power, a click on Go strikes. Its choices follow
/// its own seeded generator, so one seed plays the same match every time.
class AutoPlay : public platform::InputSource {
public:
    /// `quitWhenOver`: ends the run a second after the match's outcome (headless runs).
    AutoPlay(platform::Engine& engine, unsigned seed, bool quitWhenOver);

    void poll(std::vector<platform::InputEvent>& events) override;

    /// A shot: the heading to strike along (degrees) and the power (bars, 1 to 22).
    struct Shot {
        float heading = 0.0f;
        int power = 12;
        int ball = -1;  // the ball aimed at
    };
    /// What it would play on this table now, or nothing when there is no ball to play.
    std::optional<Shot> choose();
    /// The per-frame moves, in degrees, that turn the aim by `degrees` by drags: every move
    /// above the rig's one-degree threshold, however small the turn.
    static std::vector<float> turnSteps(float degrees);

private:
    enum class Stage { Waiting, Thinking, Turning, Powering, Striking, Watching, Done };

    void plan();
    void planTurn(float degrees);
    void planPower(int bars);
    void planGo();
    bool inGame() const;
    void press(glm::vec2 design, int heldFrames);
    glm::vec2 pixels(glm::vec2 design) const;
    platform::InputEvent pointer(platform::InputEvent::Kind kind, glm::vec2 pixel) const;

    platform::Engine& m_engine;
    platform::Random m_random;
    bool m_quitWhenOver;
    Stage m_stage = Stage::Waiting;
    int m_wait = 0;
    int m_tries = 0;
    bool m_sawStroke = false;
    std::optional<Shot> m_shot;
    std::deque<std::vector<platform::InputEvent>> m_frames;  // one entry a frame
};

}  // namespace pool

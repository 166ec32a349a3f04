#pragma once
// The level bot: plays a level with the keyboard, as a player would, by
// following a path drawn in the map. The path is an object layer (hidden, so
// nobody sees it in play) of `BotWaypoint` objects, followed in the layer's
// order. The bot holds the run key towards the next waypoint; once the hero
// reaches the waypoint's x it does the waypoint's action and heads on:
//
//   run          nothing, the path only bends here
//   jump         a tap of the space bar
//   double jump  a tap, and a second tap `seconds` later (0.3 s if unset)
//   drop         a tap of the down arrow (through a thin floor)
//   punch        a tap of left Control; with `seconds`, the hero stands and
//                punches as often as its cool-down allows for that long
//   shoot        a tap of the up arrow (an arrow, if there is mana); with
//                `seconds`, stands and shoots over and over the same way
//   wait         lets go of the run key for `seconds`
//
// `until` names an object (a boss, a door, a rock): a punch, shoot or wait
// then ends as soon as no active object of that name is left, and `seconds`
// is the most it lasts.
//
// Keys go through the engine's input queue like a real keyboard's, so the
// hero's own rules (ground, cool-downs, mana) decide what happens.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace canopy {
class Engine;
}

namespace canopy::game {

class Player;

// One point of the bot's path; does nothing in play.
class BotWaypoint : public Behaviour {
public:
    std::string action = "run";
    float seconds = 0;
    std::string until;
};

class LevelBot {
public:
    enum class Action { Run, Jump, DoubleJump, Drop, Punch, Shoot, Wait };
    struct Waypoint {
        float x = 0;
        Action action = Action::Run;
        float seconds = 0;
        std::string until;
    };

    explicit LevelBot(Engine& engine) : engine_(engine) {}

    // Reads the path of the scene loaded now. Returns false, with `error`
    // naming the scene, the object and the problem, when the path is missing
    // or a waypoint has an unknown action or a negative time.
    bool readPath(std::string& error);
    // Queues this frame's keys; call before each frame.
    void beforeFrame(float dt);
    // Every waypoint has been reached and its action done.
    bool finished() const { return next_ >= path_.size() && pendingTap_ == KeyCode::None && holdLeft_ <= 0; }
    const std::vector<Waypoint>& path() const { return path_; }
    // The index in path() of the waypoint the bot heads for (path().size() once all are reached).
    std::size_t nextWaypoint() const { return next_; }

    static bool actionNamed(const std::string& name, Action& out);

private:
    void press(KeyCode k, bool down);
    void runTowards(int dir);

    Engine& engine_;
    Handle<Player> hero_;       // found again once gone (a reload makes a new one)
    std::vector<Waypoint> path_;
    std::size_t next_ = 0;
    int running_ = 0;           // -1 left, 1 right, 0 standing
    int wantRun_ = 0;           // the direction to hold once the keys allow it
    KeyCode pendingTap_ = KeyCode::None;  // pressed last frame, let go this frame
    float secondTapIn_ = -1;    // a double jump's second tap, seconds from now
    // A standing action: waits, or punches or shoots over and over.
    float holdLeft_ = 0;
    KeyCode holdKey_ = KeyCode::None;
    std::string holdUntil_;
};

}  // namespace canopy::game

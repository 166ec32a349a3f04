#pragma once
// One run through a level, as the level-complete panel tells it: the time
// from entering the level to reaching its end, and the deaths on the way.
// A death reloads the level from scratch, so the run is kept in the run's
// state (game/run_state.h): the reload a death asks for carries it on, any
// other way into a level (the level select, a panel button, a menu) begins
// a new one.
#include <cstdint>
#include <optional>
#include <string>

namespace canopy {
class SceneManager;
}

namespace canopy::game {

class LevelRun {
public:
    // The scene loaded now has started at game time `now`.
    void sceneStarted(const SceneManager& scenes, double now);
    // The hero died: the next scene load is the reload of this level.
    void died(const SceneManager& scenes);
    // The end of the level is reached at `now`: the clock stops. Only the
    // first call of a run counts (each of the hero's colliders touches the
    // end marker).
    void finish(double now);

    bool finished() const { return finishedAt_.has_value(); }
    // Game seconds since the run began, up to its end once finished.
    double seconds(double now) const;
    int deaths() const { return deaths_; }

private:
    std::string scene_;
    double startedAt_ = 0;
    std::optional<double> finishedAt_;
    int deaths_ = 0;
    std::uint64_t reloadLoad_ = 0;  // the load count of the death's reload, 0 if none is due
};

}  // namespace canopy::game

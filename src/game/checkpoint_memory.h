#pragma once
// Where the hero restarts after a death. The level is rebuilt from scratch
// by the reload, so the checkpoint passed last is remembered here, in the
// run's state (game/run_state.h), and handed to the new game manager only by
// the reload that a death asked for; entering a level any other way starts
// at the level's start.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace canopy {
class SceneManager;
}

namespace canopy::game {

class CheckPointMemory {
public:
    // A checkpoint of `scene` was passed at `position`.
    void passed(const std::string& scene, Vec2 position);
    // The hero died: the next scene load is the reload of `scene`.
    void armRespawn(const SceneManager& scenes);
    // For the game manager being created by the current load: the checkpoint
    // to restart at, or nothing (and the memory is cleared) when this load
    // is not a death's reload of the same level.
    std::optional<Vec2> respawnFor(const SceneManager& scenes);
    void forget();

private:
    std::string scene_;
    std::optional<Vec2> position_;
    std::uint64_t armedLoad_ = 0;
};

}  // namespace canopy::game

#pragma once
// What the level flow keeps for the whole run, beyond any one scene: the
// unlock counter, the level last entered from the level select, the pause
// flag and the first level manager. The engine owns it (one per engine), so
// two engines in one process, as in tests, never see each other's values.
#include "engine/core/handle.h"
#include "engine/core/subsystem.h"

namespace canopy {
class Engine;
}

namespace canopy::game {

class LevelManager;

struct LevelFlowState : Subsystem {
    int level = 1;              // LevelUnlocked.level: highest unlocked level
    int thelevel = 0;           // NextLevel.thelevel: level last entered from the level select
    bool GameIsPaused = false;  // PauseMenu.GameIsPaused
    Handle<LevelManager> levelManager;  // LevelManager.instance

    // The engine's copy, made with the program-start values on first use.
    static LevelFlowState& of(Engine& engine);
};

}  // namespace canopy::game

#pragma once
// The game's state that lives for the whole run, across scene loads: the
// values the game keeps as statics. The engine owns it (Engine::run), so
// every engine, and every test, starts from the program-start values.
#include "engine/core/engine.h"
#include "game/checkpoint_memory.h"
#include "game/level_run.h"

namespace canopy::game {

struct RunState {
    // The checkpoint to restart at after a death.
    CheckPointMemory checkPoints;
    // The run through the level being played: its clock and its deaths.
    LevelRun levelRun;
    // LevelUnlocked.level: the unlock counter, 1 at program start.
    int level = 1;
    // NextLevel.thelevel: the level last entered from the level select, 0 at program start.
    int thelevel = 0;
    // PauseMenu.GameIsPaused: false at program start.
    bool GameIsPaused = false;

    static RunState& of(Engine& engine) { return engine.run.get<RunState>(); }
};

}  // namespace canopy::game

#pragma once
// How the game sets up the engine: its window title, scenes, modules and checker.
#include "engine/runner/runner.h"

namespace canopy {

GameHooks gameHooks();

}  // namespace canopy

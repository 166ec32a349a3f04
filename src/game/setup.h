#pragma once
// How the game sets up the engine: its scenes, modules and checker.
#include "engine/runner/runner.h"

namespace canopy {

GameHooks gameHooks();

}  // namespace canopy

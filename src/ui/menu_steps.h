#pragma once
// The scene changes the two menu button classes share; each class calls
// them from its own operations.
#include <string>

#include "engine/core/routine.h"

namespace canopy {
class Behaviour;
}

namespace canopy::game::menu {

// Waits `delay` seconds of game time, then loads `scene`.
Routine loadSceneAfter(Behaviour& owner, std::string scene, float delay);
void loadScene(Behaviour& owner, const std::string& scene);
// The scene whose build index follows the active one's.
void loadNextScene(Behaviour& owner);
void quitGame(Behaviour& owner);

}  // namespace canopy::game::menu

/*
 * Passes scene loads and quitting to the owner's engine, at once or after a wait.
 */
#include "ui/menu_steps.h"

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace canopy::game::menu {

// The name is taken by value, so the routine holds its own copy across the wait.
Routine loadSceneAfter(Behaviour& owner, std::string scene, float delay) {
    co_await seconds(delay);
    loadScene(owner, scene);
}

void loadScene(Behaviour& owner, const std::string& scene) { owner.engine().scenes.load(scene); }

void loadNextScene(Behaviour& owner) {
    SceneManager& scenes = owner.engine().scenes;
    scenes.load(scenes.activeBuildIndex() + 1);
}

void quitGame(Behaviour& owner) { Platform::of(owner.engine()).quit(); }

}  // namespace canopy::game::menu

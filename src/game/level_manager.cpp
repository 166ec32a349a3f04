#include "game/level_manager.h"

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace canopy::game {

// Registered (or found surplus) just before this runs.
void LevelManager::start() {
    levelSign = scene().find("LevelNumber");
    youWinText = scene().find("YouWinText");
    if (GameObject* win = youWinText.get()) win->setActive(false);
    sceneIndex = engine().scenes.activeBuildIndex();
    levelPassed = Platform::of(engine()).prefs().get("LevelPassed", 0);
}

void LevelManager::YouWin() {
    if (levelPassed < sceneIndex) Platform::of(engine()).prefs().set("LevelPassed", sceneIndex);
    if (GameObject* sign = levelSign.get()) sign->setActive(false);
    if (GameObject* win = youWinText.get()) win->setActive(true);
    startRoutine(loadAfter(5, sceneIndex + 1));
}

void LevelManager::youLose() {
    if (GameObject* sign = levelSign.get()) sign->setActive(false);
    startRoutine(loadAfter(1, std::string("SelectLevel")));
}

Routine LevelManager::loadAfter(float delay, int buildIndex) {
    co_await seconds(delay);
    engine().scenes.load(buildIndex);
}

Routine LevelManager::loadAfter(float delay, std::string scene) {
    co_await seconds(delay);
    engine().scenes.load(scene);
}

CANOPY_REFLECT(LevelManager) {
    t.field("levelSign", &LevelManager::levelSign)
        .field("gameOverText", &LevelManager::gameOverText)
        .field("youWinText", &LevelManager::youWinText)
        .field("sceneIndex", &LevelManager::sceneIndex)
        .field("levelPassed", &LevelManager::levelPassed);
    t.method("YouWin", &LevelManager::YouWin).method("youLose", &LevelManager::youLose);
}

}  // namespace canopy::game

/*
 * Reads the stored progress at start and opens the two level buttons by it. A level press loads
 * its scene 1.5 seconds later through a call by name.
 */
#include "ui/main_menu_control.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

void MainMenuControl::start() {
    levelPassed = Platform::of(engine()).prefs().get("LevelPassed", 0);
    // Both are closed first: a stored 2 then opens both, 1 opens the first alone, and a missing
    // value reads as 0 and opens neither.
    setOpen(false, false);
    if (levelPassed == 2) setOpen(true, true);
    if (levelPassed == 1) setOpen(true, false);
}

void MainMenuControl::SceneToLoad(int) { invoke("LevelToLoad", 1.5f); }

void MainMenuControl::LevelToLoad() { engine().scenes.load("Level04"); }

void MainMenuControl::ResetPreferences() {
    // Closed here directly, because the progress is read only in start.
    setOpen(false, false);
    Platform::of(engine()).prefs().eraseAll();  // the save file (coins, upgrades) stays
}

void MainMenuControl::setOpen(bool first, bool second) {
    if (UIButton* b = level02Button.get()) b->interactable = first;
    if (UIButton* b = level03Button.get()) b->interactable = second;
}

CANOPY_REFLECT(MainMenuControl) {
    t.field("level02Button", &MainMenuControl::level02Button)
        .field("level03Button", &MainMenuControl::level03Button)
        .field("levelPassed", &MainMenuControl::levelPassed);
    t.method("SceneToLoad", &MainMenuControl::SceneToLoad)
        .method("LevelToLoad", &MainMenuControl::LevelToLoad)
        .method("ResetPreferences", &MainMenuControl::ResetPreferences);
}

}  // namespace canopy::game

/*
 * Switches off the image and button on its own object at start, and hands its scene changes and
 * quitting to the shared menu steps. The shortcuts go through invoke, which finds its target by
 * name a second later.
 */
#include "ui/load_menu.h"

#include "engine/ui/widgets.h"
#include "ui/menu_steps.h"

namespace canopy::game {

void LoadMenu::start() {
    im = gameObject().getComponent<UIImage>();
    bt = gameObject().getComponent<UIButton>();
    // An object lacking one of the two parts leaves that handle null, and the check passes over
    // it.
    if (UIImage* image = im.get()) image->setEnabled(false);
    if (UIButton* button = bt.get()) button->setEnabled(false);
}

void LoadMenu::PlayGame() { startRoutine(LoadSceneWithDelay("SelectLevel", 1), "LoadSceneWithDelay"); }
void LoadMenu::QuitGame() { menu::quitGame(*this); }
Routine LoadMenu::LoadSceneWithDelay(std::string scene, float delay) {
    return menu::loadSceneAfter(*this, scene, delay);
}
void LoadMenu::StartMenu() { menu::loadScene(*this, "Menu"); }
void LoadMenu::SelectLevel1() { menu::loadScene(*this, "Level03"); }
void LoadMenu::SelectLevel2() { menu::loadScene(*this, "Level04"); }
void LoadMenu::SceneLoad() { menu::loadNextScene(*this); }

// The names that the header gives to invoke must be spelled as they are registered here.
CANOPY_REFLECT(LoadMenu) {
    t.field("im", &LoadMenu::im).field("bt", &LoadMenu::bt);
    t.method("PlayGame", &LoadMenu::PlayGame)
        .method("MenuStart", &LoadMenu::MenuStart)
        .method("Level1", &LoadMenu::Level1)
        .method("Level2", &LoadMenu::Level2)
        .method("QuitGame", &LoadMenu::QuitGame)
        // Called a second late by name.
        .method("StartMenu", &LoadMenu::StartMenu)
        .method("SelectLevel1", &LoadMenu::SelectLevel1)
        .method("SelectLevel2", &LoadMenu::SelectLevel2);
}

}  // namespace canopy::game

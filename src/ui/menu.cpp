/*
 * Looks up the image and button on its own object, then enables them from a short routine. Its
 * operations lead to the shared menu steps, either through a routine or through invoke, which
 * calls a registered method by name.
 */
#include "ui/menu.h"

#include "engine/ui/widgets.h"
#include "ui/menu_steps.h"

namespace canopy::game {

void Menu::start() {
    im = gameObject().getComponent<UIImage>();
    bt = gameObject().getComponent<UIButton>();
    startRoutine(MenuDesativadoIntro(), "MenuDesativadoIntro");
}

Routine Menu::MenuDesativadoIntro() {
    // The wait suspends the routine, so the two parts are enabled only after start has returned.
    co_await seconds(0.01f);
    if (UIImage* image = im.get()) image->setEnabled(true);
    if (UIButton* button = bt.get()) button->setEnabled(true);
}

void Menu::PlayGame() { startRoutine(LoadSceneWithDelay("SelectLevel", 1), "LoadSceneWithDelay"); }
void Menu::QuitGame() { menu::quitGame(*this); }
// No coroutine itself: it returns the routine made by loadSceneAfter, and PlayGame hands that to
// startRoutine.
Routine Menu::LoadSceneWithDelay(std::string scene, float delay) { return menu::loadSceneAfter(*this, scene, delay); }
void Menu::StartMenu() { menu::loadScene(*this, "Menu"); }
void Menu::SelectLevel1() { menu::loadScene(*this, "Level03"); }
void Menu::SelectLevel2() { menu::loadScene(*this, "Level04"); }
void Menu::SceneLoad() { menu::loadNextScene(*this); }

CANOPY_REFLECT(Menu) {
    t.field("im", &Menu::im).field("bt", &Menu::bt);
    t.method("PlayGame", &Menu::PlayGame)
        .method("MenuStart", &Menu::MenuStart)
        .method("Level1", &Menu::Level1)
        .method("Level2", &Menu::Level2)
        .method("QuitGame", &Menu::QuitGame)
        // Called a second late by name.
        .method("StartMenu", &Menu::StartMenu)
        .method("SelectLevel1", &Menu::SelectLevel1)
        .method("SelectLevel2", &Menu::SelectLevel2);
    t.routine("MenuDesativadoIntro", &Menu::MenuDesativadoIntro);
}

}  // namespace canopy::game

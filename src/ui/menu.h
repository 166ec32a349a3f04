#pragma once
// A main-menu button: play, back to the menu, the two level shortcuts and
// quit, each scene change a second late so that a fade can cover it. Its
// picture and press are switched on a moment after the scene starts.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class UIButton;
class UIImage;
}

namespace canopy::game {

class Menu : public Behaviour {
    CANOPY_REFLECT_ACCESS(Menu);

public:
    void start() override;

    void PlayGame();
    void MenuStart() { invoke("StartMenu", 1); }
    void Level1() { invoke("SelectLevel1", 1); }
    void Level2() { invoke("SelectLevel2", 1); }
    void QuitGame();

private:
    Handle<UIImage> im;
    Handle<UIButton> bt;

    Routine LoadSceneWithDelay(std::string scene, float delay);
    void StartMenu();
    void SelectLevel1();
    void SelectLevel2();
    void SceneLoad();
    Routine MenuDesativadoIntro();
};

}  // namespace canopy::game

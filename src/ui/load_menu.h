#pragma once
// The hidden twin of Menu: the same actions, but its picture and press are
// switched off at start and nothing here switches them on again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class UIButton;
class UIImage;
}

namespace canopy::game {

class LoadMenu : public Behaviour {
    CANOPY_REFLECT_ACCESS(LoadMenu);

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
};

}  // namespace canopy::game

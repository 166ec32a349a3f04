#pragma once
// The main menu's progress gate: two level buttons open as the stored
// progress allows, and a reset wipes every stored preference.
#include "engine/core/component.h"

namespace canopy {
class UIButton;
}

namespace canopy::game {

class MainMenuControl : public Behaviour {
public:
    Handle<UIButton> level02Button;
    Handle<UIButton> level03Button;
    int levelPassed = 0;

    void start() override;

    void SceneToLoad(int level);
    void LevelToLoad();
    void ResetPreferences();

private:
    void setOpen(bool first, bool second);
};

}  // namespace canopy::game

#pragma once
// Pausing: one key (or the screen's buttons) stops the game's clock, the
// sounds and the music and shows the pause panel; the same key or Resume
// sets it all going again. MenuStart leaves for the level select. Losing
// the window's focus or unplugging the pad pauses too; only the player
// resumes.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class OptionsMenu;

class PauseMenu : public Behaviour {
    CANOPY_REFLECT_ACCESS(PauseMenu);

public:
    // Whether the game is paused (lives for the run; false at program start).
    static bool& GameIsPaused(Engine& engine);
    Handle<GameObject> pauseMenuUI;

    void update() override;

    void Resume();
    void Pause();
    void MenuStart();
    void QuitGame();
    void LoadMenu() {}

private:
    const OptionsMenu* optionsMenu();
    void setClock(bool running);
    Routine DelayFadeWaiting();

    Handle<OptionsMenu> options_;
    bool optionsSearched_ = false;
};

}  // namespace canopy::game

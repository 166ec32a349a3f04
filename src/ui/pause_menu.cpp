#include "ui/pause_menu.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "game/run_state.h"
#include "ui/options_menu.h"

namespace canopy::game {

bool& PauseMenu::GameIsPaused(Engine& engine) { return RunState::of(engine).GameIsPaused; }

void PauseMenu::update() {
    const Input& input = engine().input;
    // A player who switched windows or lost the pad finds the game waiting
    // for them, and picks it up again with Resume or the pause key.
    if ((input.focusLost() || input.joystickUnplugged()) && !GameIsPaused(engine())) {
        Pause();
        return;
    }
    // While the options screen is open over the panel, the pause key goes back there.
    if (const OptionsMenu* options = optionsMenu(); options && options->holdsKeys()) return;
    if (!input.virtualButtonDown("Pause")) return;
    if (GameIsPaused(engine())) Resume();
    else Pause();
}

// The options screen under the panel, found once: the panel is built with
// the level, and walking it every frame cost more than the rest of the menu.
const OptionsMenu* PauseMenu::optionsMenu() {
    if (!optionsSearched_) {
        options_ = Handle<OptionsMenu>(gameObject().getComponentInChildren<OptionsMenu>(true));
        optionsSearched_ = true;
    }
    return options_.get();
}

void PauseMenu::Resume() {
    if (GameObject* panel = pauseMenuUI.get()) panel->setActive(false);
    setClock(true);
    GameIsPaused(engine()) = false;
}

void PauseMenu::Pause() {
    if (GameObject* panel = pauseMenuUI.get()) panel->setActive(true);
    setClock(false);
    GameIsPaused(engine()) = true;
}

void PauseMenu::MenuStart() { startRoutine(DelayFadeWaiting(), "DelayFadeWaiting"); }

Routine PauseMenu::DelayFadeWaiting() {
    setClock(true);  // so that the wait, and a fade begun with it, can run
    co_await seconds(1);
    GameIsPaused(engine()) = false;
    if (GameObject* panel = pauseMenuUI.get()) panel->setActive(false);
    engine().scenes.load("SelectLevel");
}

void PauseMenu::QuitGame() { Platform::of(engine()).quit(); }

// The game's clock, and with it every sound effect and the music.
void PauseMenu::setClock(bool running) {
    engine().time.timeScale = running ? 1.0f : 0.0f;
    if (Audio* audio = engine().subsystem<Audio>()) audio->setPaused(!running);
}

CANOPY_REFLECT(PauseMenu) {
    t.field("pauseMenuUI", &PauseMenu::pauseMenuUI);
    t.method("Resume", &PauseMenu::Resume)
        .method("Pause", &PauseMenu::Pause)
        .method("MenuStart", &PauseMenu::MenuStart)
        .method("QuitGame", &PauseMenu::QuitGame)
        .method("LoadMenu", &PauseMenu::LoadMenu);
    t.routine("DelayFadeWaiting", &PauseMenu::DelayFadeWaiting);
}

}  // namespace canopy::game

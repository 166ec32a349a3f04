#pragma once
// Turns SDL's keyboard, game controller and touch events into input events.
#include <SDL.h>

#include "engine/input/input.h"

namespace canopy {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& e, Input& input);
    static KeyCode keyFromScancode(SDL_Scancode code);

private:
    void openFirstController();
    // Tells the input which pad is joystick 1, once per pad.
    void announceController(Input& input);
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controllerId_ = -1;
    bool announced_ = false;
};

}  // namespace canopy

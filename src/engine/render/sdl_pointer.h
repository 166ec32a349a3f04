#pragma once
// Turns the mouse and touch-screen fingers into the touches that screen
// buttons read, in the drawn picture's pixels (which differ from window
// points on high-density displays).
#include <SDL.h>

#include <map>

#include "engine/input/input.h"

namespace canopy {

class SdlPointer {
public:
    // The mouse is pointer -1; fingers get small numbers from 1 on.
    static constexpr int kMouse = kMousePointer;

    void handle(const SDL_Event& e, Input& input, SDL_Window* window, SDL_Renderer* renderer);

private:
    int fingerNumber(SDL_FingerID id, bool allocate);
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
};

}  // namespace canopy

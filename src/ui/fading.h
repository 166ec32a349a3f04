#pragma once
// Fades the screen group on its own object out: its alpha falls by one unit
// per second of game time, at once or after two seconds, and the group stops
// taking presses when it is clear.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class Fading : public Behaviour {
    CANOPY_REFLECT_ACCESS(Fading);

public:
    void FadeMe();
    void FadeMeWaiting();

private:
    Routine DoFade();
    Routine DoFadeWaiting();
};

}  // namespace canopy::game

#pragma once
// Turns the screen to landscape when its scene starts (a phone held the
// other way round); a desktop window stays as it is.
#include "engine/core/component.h"

namespace canopy::game {

class ScreenRotation : public Behaviour {
public:
    void start() override;
};

}  // namespace canopy::game

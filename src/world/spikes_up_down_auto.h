#pragma once
// Spikes that rise and sink on their own, for ever: the animator's
// transitions run the cycle once the three flags are up.
#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace canopy::game {

class SpikesUpDownAuto : public Behaviour {
public:
    void start() override;

private:
    Handle<Animator> anim;
};

}  // namespace canopy::game

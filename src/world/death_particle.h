#pragma once
// An effect that removes its own object two seconds after its first frame.
#include "engine/core/component.h"

namespace canopy::game {

class DeathParticle : public Behaviour {
public:
    void update() override;
};

}  // namespace canopy::game

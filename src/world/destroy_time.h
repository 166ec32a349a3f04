#pragma once
// An effect that removes its own object one second after its first frame.
#include "engine/core/component.h"

namespace canopy::game {

// Later requests do not postpone the first, so the object is gone 1 s after
// its first frame; an effect spawned switched off never expires.
class DestroyTime : public Behaviour {
public:
    void update() override;
};

}  // namespace canopy::game

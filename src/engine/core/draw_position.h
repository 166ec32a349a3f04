#pragma once
// Objects moved by physics steps can offer a smoothed position for drawing
// between two steps (at a display rate above the physics rate). Only the
// picture is smoothed; the simulated state never is.
#include "engine/core/math.h"

namespace canopy {

class DrawPositionSource {
public:
    virtual ~DrawPositionSource() = default;
    // How far the drawn position lies from the simulated one, with `alpha`
    // the fraction of a physics step since the last one (Time::interpolation).
    virtual Vec2 drawOffset(float alpha) const = 0;
};

}  // namespace canopy

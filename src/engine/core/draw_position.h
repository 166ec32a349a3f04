#pragma once
// A component moving its object in physics steps (a body) can offer a
// smoothed position for drawing between two steps (at a display rate above
// the physics rate). Only the picture is smoothed; the simulated state never is.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace canopy {

class DrawPositionSource : public Component {
public:
    DrawPositionSource() = default;
    DrawPositionSource(const DrawPositionSource& other) : Component(other) {}
    // How far the drawn position lies from the simulated one, with `alpha`
    // the fraction of a physics step since the last one (Time::interpolation).
    virtual Vec2 drawOffset(float alpha) const = 0;
    const DrawPositionSource* asDrawPositionSource() const final { return this; }
};

}  // namespace canopy

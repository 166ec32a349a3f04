#pragma once
// The stepped alpha ramps of the in-world signs: set the alpha to a value,
// wait, move the value on by a step, and go on while it stays within the
// limit (single-precision arithmetic, so a ramp meant to end at 1.0 may stop
// a step short). Each sign class calls it with its own numbers.
#include <functional>

#include "engine/core/routine.h"

namespace canopy::game {

// From `from` by `step` (negative: downwards) every `wait` seconds of game
// time, for as long as the value is <= limit (rising) or >= limit (falling).
Routine alphaRamp(std::function<void(float)> setAlpha, float from, float step, float wait, float limit);

}  // namespace canopy::game

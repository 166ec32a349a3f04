#pragma once
// The step the pickups share: a copy of an effect template where the pickup is.
#include "engine/core/component.h"

namespace canopy::game {

// Spawns a copy of `effect` at `at`; an unset effect spawns nothing.
void spawnEffect(Scene& scene, const Handle<GameObject>& effect, Vec3 at);

}  // namespace canopy::game

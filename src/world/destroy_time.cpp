#include "world/destroy_time.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {

void DestroyTime::update() { scene().destroy(gameObject(), 1.0f); }

CANOPY_REFLECT(DestroyTime) {}

}  // namespace canopy::game

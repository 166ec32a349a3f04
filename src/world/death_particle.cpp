#include "world/death_particle.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {

void DeathParticle::update() { scene().destroy(gameObject(), 2.0f); }

CANOPY_REFLECT(DeathParticle) {}

}  // namespace canopy::game

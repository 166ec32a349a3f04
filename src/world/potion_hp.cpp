#include "world/potion_hp.h"

#include "engine/core/reflection.h"
#include "world/spawn_effect.h"

namespace canopy::game {

void PotionHP::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") spawnEffect(scene(), particle, transform().position());
}

CANOPY_REFLECT(PotionHP) { t.field("particle", &PotionHP::particle); }

}  // namespace canopy::game

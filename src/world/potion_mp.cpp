#include "world/potion_mp.h"

#include "engine/core/reflection.h"
#include "world/spawn_effect.h"

namespace canopy::game {

void PotionMP::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") spawnEffect(scene(), particle, transform().position());
}

CANOPY_REFLECT(PotionMP) { t.field("particle", &PotionMP::particle); }

}  // namespace canopy::game

/*
 * Moves the thrown projectile every frame and ends it after 2 s or on its first contact tagged
 * "Player" or "Ground", whichever comes first; of the two, only the hero's contact also calls
 * hitHero.
 */
#include "enemies/monkey_attack.h"

#include "enemies/projectile_steps.h"
#include "engine/core/scene.h"

namespace canopy::game {

void MonkeyAttack::start() { scene().destroy(gameObject(), 2.0f); }

void MonkeyAttack::update() { enemy::flyAlongRight(*this, speed); }

void MonkeyAttack::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") {
        enemy::hitHero(other);
        scene().destroy(gameObject());
    } else if (other.tag == "Ground") {
        scene().destroy(gameObject());
    }
}

CANOPY_REFLECT(MonkeyAttack) { t.field("speed", &MonkeyAttack::speed); }

}  // namespace canopy::game

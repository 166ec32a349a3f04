/*
 * Moves the ghost's shot every frame and destroys it after 5 s or on its first contact with the
 * hero, whichever comes first; contacts with other tags are ignored.
 */
#include "enemies/ghost_attack.h"

#include "enemies/projectile_steps.h"
#include "engine/core/scene.h"

namespace canopy::game {

void GhostAttack::start() { scene().destroy(gameObject(), 5.0f); }

void GhostAttack::update() { enemy::flyAlongRight(*this, speed); }

void GhostAttack::onTriggerEnter(const Contact& other) {
    if (other.tag != "Player") return;
    enemy::hitHero(other);
    scene().destroy(gameObject());
}

CANOPY_REFLECT(GhostAttack) { t.field("speed", &GhostAttack::speed).field("damage", &GhostAttack::damage); }

}  // namespace canopy::game

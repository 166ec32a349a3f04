/*
 * Moves a shot along its own x axis, removes it after 2 s at the latest, and on touching the hero
 * spawns the blood effect, strikes and disappears.
 */
#include "enemies/snake_boss_attack.h"

#include "enemies/enemy_steps.h"
#include "enemies/projectile_steps.h"
#include "engine/core/scene.h"

namespace canopy::game {

void SnakeBossAttack::start() { scene().destroy(gameObject(), 2.0f); }

// Negated, so a positive speed sends this shot the opposite way from the head's shot.
void SnakeBossAttack::update() { enemy::flyAlongRight(*this, -speed); }

void SnakeBossAttack::onTriggerEnter(const Contact& other) {
    if (other.tag != "Player") return;
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    enemy::hitHero(other);
    scene().destroy(gameObject());
}

CANOPY_REFLECT(SnakeBossAttack) { t.field("speed", &SnakeBossAttack::speed).field("bloodParticle", &SnakeBossAttack::bloodParticle); }

}  // namespace canopy::game

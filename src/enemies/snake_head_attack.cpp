/*
 * Moves a shot along its own x axis, removes it after 2 s at the latest, and on touching the hero
 * spawns the blood effect, strikes and disappears.
 */
#include "enemies/snake_head_attack.h"

#include "enemies/enemy_steps.h"
#include "enemies/projectile_steps.h"
#include "engine/core/scene.h"

namespace canopy::game {

void SnakeHeadAttack::start() { scene().destroy(gameObject(), 2.0f); }

void SnakeHeadAttack::update() { enemy::flyAlongRight(*this, speed); }

void SnakeHeadAttack::onTriggerEnter(const Contact& other) {
    // Contacts with other tags are ignored, so the shot neither hurts them nor ends on them.
    if (other.tag != "Player") return;
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    enemy::hitHero(other);
    scene().destroy(gameObject());
}

CANOPY_REFLECT(SnakeHeadAttack) { t.field("speed", &SnakeHeadAttack::speed).field("bloodParticle", &SnakeHeadAttack::bloodParticle); }

}  // namespace canopy::game

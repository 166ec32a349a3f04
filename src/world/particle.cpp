#include "world/particle.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "player/player.h"

namespace canopy::game {

void Particle::start() { player = scene().findObjectOfType<Player>(); }

void Particle::update() { RespawnPlayer(); }

void Particle::RespawnPlayer() {
    Player* hero = player.get();
    GameObject* effect = deathParticle.get();
    if (!hero || !effect) return;  // no hero, or no effect: nothing to spawn
    scene().instantiate(*effect, hero->transform().position(), hero->transform().eulerAngles());
}

CANOPY_REFLECT(Particle) {
    t.field("deathParticle", &Particle::deathParticle).field("respawnParticle", &Particle::respawnParticle);
    t.method("RespawnPlayer", &Particle::RespawnPlayer);
}

}  // namespace canopy::game

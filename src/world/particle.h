#pragma once
// Keeps an effect on the hero: spawns `deathParticle` at the hero every
// frame (the effect must end by itself).
#include "engine/core/component.h"

namespace canopy::game {

class Player;

class Particle : public Behaviour {
public:
    Handle<GameObject> deathParticle;
    Handle<GameObject> respawnParticle;  // not consulted
    void start() override;
    void update() override;
    void RespawnPlayer();

private:
    Handle<Player> player;
};

}  // namespace canopy::game

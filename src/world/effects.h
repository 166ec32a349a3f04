#pragma once
// Short-lived effects: two timers that remove their own object, and a
// spawner that keeps an effect on the hero.
#include "engine/core/component.h"

namespace canopy::game {

class Player;

// Gone one second after its first frame (later requests do not postpone it).
class DestroyTime : public Behaviour {
public:
    void update() override;
};

// The same with two seconds.
class DeathParticle : public Behaviour {
public:
    void update() override;
};

// Spawns `deathParticle` at the hero every frame.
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

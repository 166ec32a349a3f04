#pragma once
// The boss head's shot: flies straight along its own +x axis without physics for at most
// 2 s, through ground and walls, and stops only on the hero.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class SnakeHeadAttack : public Behaviour {
public:
    float speed = 0;  // along its own +x axis, world units per second
    Handle<GameObject> bloodParticle;  // where it hits the hero

    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy::game

#pragma once
// The monkeys' and the pirate's straight projectile: flies along its own x
// axis without physics for at most 2 s; stops on the hero (one hit) and on
// ground, and passes through anything else.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class MonkeyAttack : public Behaviour {
public:
    float speed = 0;  // along its own x axis; negative flies the way an unturned thrower faces

    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy::game

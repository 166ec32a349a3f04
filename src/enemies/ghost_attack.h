#pragma once
// The ghost's shot: flies straight along its own x axis through walls and
// floors for at most 5 s, and stops only on the hero.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class GhostAttack : public Behaviour {
public:
    float speed = 0;  // along its own x axis; positive flies towards the hero
    int damage = 0;   // kept from the designer's data: every hit is one hit

    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy::game

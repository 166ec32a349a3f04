#pragma once
// A launcher without health: each time the hero bumps into it, it lobs a
// ball 0.8 s later with a fixed launch velocity. No interval, no range.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class ProjectParabole : public Behaviour {
    CANOPY_REFLECT_ACCESS(ProjectParabole);

public:
    Handle<GameObject> throwPoint;
    Handle<GameObject> ball;  // a template with a body
    bool Attacking = true;    // kept from the designer's data; never used
    float xVelo = 0;
    float yVelo = 0;
private:
    Handle<Animator> anim;

public:
    void start() override;
    void onCollisionEnter(const Contact& other) override;

private:
    Routine ThrowDelay();
};

}  // namespace canopy::game

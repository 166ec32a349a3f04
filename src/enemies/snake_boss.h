#pragma once
// The snake boss's attack pattern: a fixed cycle of nine timed phases, each
// started by an animator trigger (what the boss does in a phase is up to its
// animations). During the firing phase, 68.268 s to 76.268 s into each
// 120.468 s cycle, it spits at the hero by the shooters' attack timer.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class SnakeBoss : public Behaviour {
    CANOPY_REFLECT_ACCESS(SnakeBoss);

private:
    Handle<Animator> anim;
public:
    float intervaloAtaque = 0;
    float contagemIntervalo = 0;
    bool atacou = false;
    float distanciaAtaque = 0;
    Handle<GameObject> ataque;  // the spit
    Handle<GameObject> player;
    // The phase flags: which phase is due. The cycle assumes they start
    // false; a designer's true makes that phase come first.
    bool isMoving = false;  // a new cycle is to begin (set at start-up)
    bool isMoving2 = false;
    bool isMoving21 = false;
    bool isMoving3 = false;
    bool isMoving4 = false;  // the firing phase: the attack timer runs only while it is set
    bool isMoving41 = false;
    bool isMoving42 = false;
    bool isMoving5 = false;
    bool isMoving6 = false;

    void start() override;
    void update() override;

private:
    Routine isMovingAttack();
    Routine AtaqueDelay();
    void trigger(const char* name);
};

}  // namespace canopy::game

#pragma once
// The boss's head: a shooter without health that fires at the attack
// interval whatever phase the boss is in.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class SnakeHead : public Behaviour {
    CANOPY_REFLECT_ACCESS(SnakeHead);

public:
    float intervaloAtaque = 0;
    float contagemIntervalo = 0;
    bool atacou = false;
    float distanciaAtaque = 0;
    Handle<GameObject> ataque;  // the head's shot
    Handle<GameObject> player;
private:
    Handle<Animator> anim;
public:
    std::shared_ptr<const AudioClip> fxHurt2;  // kept from the designer's data; not played

    void start() override;
    void update() override;

private:
    Routine AtaqueDelay();
};

}  // namespace canopy::game

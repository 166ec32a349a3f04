#pragma once
// A ghost that stays where it is placed, turns to face the hero on every
// frame and shoots a straight shot at the attack interval. Every hit counts:
// it has no invulnerability, no blood, no loot and no health bar.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Ghost : public Behaviour {
    CANOPY_REFLECT_ACCESS(Ghost);

public:
    int health = 0;  // hits still needed; counts down
    float speed = 0;  // reversed by the flash, but it never moves the ghost
    float intervaloAtaque = 0;
    float contagemIntervalo = 0;
    bool atacou = false;
    float distanciaAtaque = 0;
    Handle<GameObject> ataque;  // the shot
    Handle<GameObject> player;
private:
    Handle<SpriteRenderer> sprite;
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
public:
    std::shared_ptr<const AudioClip> fxHurt2;

    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;

    void DamageEnemy();

private:
    Routine DamageEffect();
};

}  // namespace canopy::game

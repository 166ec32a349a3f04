#pragma once
// A skeleton that walks back and forth, turning after a fixed time in each
// direction. Every attack costs it one health, with no invulnerability; it
// swings when it touches the hero, and falls apart without leaving anything.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Skeleton : public Behaviour {
    CANOPY_REFLECT_ACCESS(Skeleton);

public:
    float speed = 0;  // along its own right axis, world units per second
    bool direcao = false;  // true: faces the placed way; false: turned about
    float duracaoDirecao = 0;
    int health = 0;
    float tempoNaDirecao = 0;
private:
    Handle<SpriteRenderer> sprite;
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
public:
    std::shared_ptr<const AudioClip> fxHurt2;

    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;

private:
    void hit();
    Routine DamageEffect();
};

}  // namespace canopy::game

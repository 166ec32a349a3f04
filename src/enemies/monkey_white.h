#pragma once
// A white monkey that stands where it is placed and, while the hero is within
// a horizontal range, lobs a ball with a fixed launch velocity once per
// attack interval. Hit, health bar, death and loot are the template snake's.
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class MonkeyWhite : public Behaviour {
    CANOPY_REFLECT_ACCESS(MonkeyWhite);

public:
    Handle<GameObject> bloodParticle;
    std::vector<Handle<GameObject>> loots;  // 0: the common drop, 1: the rare one
    Handle<GameObject> throwPoint;
    float xVelo = 0;  // the throw's launch velocity, world axes: its sign alone
    float yVelo = 0;  // decides the side, wherever the hero is
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
    Handle<BoxCollider> bc2D;
public:
    int health = 0;
    int atualHealth = 0;
    Handle<GameObject> barrasHp;
    Handle<GameObject> hpBar;
    float percVida = 0;
    float intervaloAtaque = 0;
    float contagemIntervalo = 0;
    bool atacou = false;
    float distanciaAtaque = 0;
    Handle<GameObject> ataque;  // a template with a body, such as a ball
    Handle<GameObject> player;
    bool Attacking = true;  // kept from the designer's data; never used
    bool isAlive = true;    // kept from the designer's data; never used
    bool invunerable = false;
    float speed = 0;  // reversed by the flash, but it never moves the monkey
    std::shared_ptr<const AudioClip> fxHurt1;
    std::shared_ptr<const AudioClip> fxHurt2;
    std::shared_ptr<const AudioClip> fxAttackArrow;
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;

    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    Routine ThrowDelay();
    Routine DamageEffect();
    Routine Loot();

    bool ready_ = false;
};

}  // namespace canopy::game

#pragma once
// A patroller that walks its ledge like the template snake and swings at the
// hero when they touch, stopping for a moment. Hits by the short pattern: no
// health bar, a longer flash, one drop, gone at once.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class Enemy2 : public Behaviour {
    CANOPY_REFLECT_ACCESS(Enemy2);

public:
    Handle<GameObject> bloodParticle;
    Handle<GameObject> itemDrop;
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
public:
    int health = 0;
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
    bool Attacking = true;  // kept from the designer's data; never used
    bool isAlive = true;    // never used
    bool invunerable = false;
    bool grounded = false;
    bool wall = false;
    bool facingRight = false;
    float raioValidaParede = 0;
    float raioValidaChao = 0;
    float speed = 0;
    float sec = 0;  // never used
    LayerMask ground;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    void EnemyMovements();
    Routine AtkDelay();
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

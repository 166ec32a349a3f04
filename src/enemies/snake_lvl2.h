#pragma once
// A snake that wakes when the hero comes near, turns to face it and slithers
// at it, striking all the while it is awake. Hits by the short pattern: no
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

class SnakeLVL2 : public Behaviour {
    CANOPY_REFLECT_ACCESS(SnakeLVL2);

public:
    bool isMoving = false;
    float distanceAttack = 0;
    Handle<GameObject> bloodParticle;
    Handle<GameObject> itemDrop;
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
public:
    int health = 0;
    // The probe fields below are kept from the designer's data; this snake
    // chases by distance and never probes.
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
private:
    Handle<GameObject> player;
public:
    bool Attacking = true;  // never used
    bool isAlive = true;    // never used
    bool invunerable = false;
    bool grounded = false;  // never used
    bool wall = false;      // never used
    bool facingRight = false;  // never used: the sprite's flip is the facing
    float raioValidaParede = 0;  // never used
    float raioValidaChao = 0;    // never used
    float speed = 0;
    LayerMask ground;  // never used
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    Routine AtkDelay();
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

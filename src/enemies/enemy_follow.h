#pragma once
// A ground enemy that wakes when the hero comes near, turns to face it and
// walks at it. Hits by the short pattern: no health bar, a longer flash, one
// drop, gone at once; no hurt animation and no stop.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class EnemyFollow : public Behaviour {
    CANOPY_REFLECT_ACCESS(EnemyFollow);

public:
    bool isMoving = false;
    float distanceAttack = 0;
    Handle<GameObject> bloodParticle;
    Handle<GameObject> itemDrop;
private:
    Handle<Rigidbody> rb2d;
    Handle<SpriteRenderer> sprite;
public:
    int health = 0;
    // Kept from the designer's data; this enemy chases by distance and never probes.
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
private:
    Handle<GameObject> player;
public:
    bool Attacking = true;  // never used
    bool isAlive = true;    // never used
    bool invunerable = false;
    bool grounded = false;       // never used
    bool wall = false;           // never used
    bool facingRight = false;    // never used: the sprite's flip is the facing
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
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

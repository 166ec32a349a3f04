#pragma once
// A patroller that walks its ledge like the template snake and swings when
// it touches the hero, without stopping. It is the enemy a stomp zone
// (EnemyTrigger) hurts. Hits by the short pattern, but its death leaves
// nothing behind: no blood, no drop.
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

class EnemyPort : public Behaviour {
    CANOPY_REFLECT_ACCESS(EnemyPort);

private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
public:
    int health = 0;
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
    bool isAlive = true;  // kept from the designer's data; never used
    bool invunerable = false;
    bool grounded = false;
    bool wall = false;
    bool facingRight = false;
    float raioValidaParede = 0;
    float raioValidaChao = 0;
    float speed = 0;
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
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

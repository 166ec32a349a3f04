#pragma once
// The armadillo: patrols a ledge like the template snake and, when the hero
// comes near, turns to it and charges at a second, faster speed, rolled up.
// Hits by the short pattern: no health bar, a longer flash, one drop, gone at once.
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

class Tatu : public Behaviour {
    CANOPY_REFLECT_ACCESS(Tatu);

public:
    Handle<GameObject> bloodParticle;
    Handle<GameObject> itemDrop;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;
public:
    int health = 0;
    float distanceAttack = 0;
    float speed = 0;   // patrol velocity along x, signed
    float speed2 = 0;  // charge velocity along x, signed
    bool invunerable = false;
    bool isMoving = false;  // charging: the hero was in reach last frame
    bool grounded = false;
    bool wall = false;
    // Clear in the placed orientation, which the turn rule takes as facing right.
    bool facingRight = false;
    float raioValidaChao = 0;
    float raioValidaParede = 0;
    bool viradoParaDireita = false;  // kept from the designer's data; never used
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<GameObject> player;
    Handle<SpriteRenderer> sprite;
public:
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
    LayerMask ground;

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    void Mova();
    void AttackAnim();
    Routine AtkDelay();
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

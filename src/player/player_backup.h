#pragma once
// A hero controller on the virtual input: the axis "Horizontal" runs the
// hero in the physics step (an analog stick runs it at part speed), the
// button "Jump" jumps and double-jumps, and holding "Fire1" punches again at
// every cooldown, spawning a punch object each time. It has life but no mana
// or arrows.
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

class PlayerBackup : public Behaviour {
    CANOPY_REFLECT_ACCESS(PlayerBackup);

public:
    float speed = 0;  // run speed in world units per second, times the axis value
    int jumpForce = 0;
    int health = 0;
    Handle<GameObject> groundCheck;  // not consulted: the probe is placed from the hero's position
    bool doubleJump = false;
    bool isAlive = true;
    bool invunerable = false;
private:
    bool grounded = false;
public:
    bool jumping = false;
private:
    bool facingRight = true;
    Handle<SpriteRenderer> sprite;
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
public:
    float attackRate = 0;
    Handle<GameObject> spawnAttack;
    Handle<GameObject> attackPrefab;
    Handle<GameObject> crown;  // not consulted
private:
    float nextAttack = 0;
public:
    bool AndarTouchEsquerda = false;  // nothing reads these three
    bool AndarTouchDireita = false;
    float hInput = 0;
    std::shared_ptr<const AudioClip> fxHurt;
    std::shared_ptr<const AudioClip> fxJump;
    std::shared_ptr<const AudioClip> fxAttack;
private:
    Handle<Camera> cameraScript;

public:
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void Flip();
    void Attack();
    void DamagePlayer();
    void PlayerHP();

    bool isGrounded() const { return grounded; }
    bool isFacingRight() const { return facingRight; }
    float nextAttackTime() const { return nextAttack; }

private:
    void SetAnimations();
    Routine DamageEffect();
    void ReloadLevel();

    LayerMask groundMask_;
};

}  // namespace canopy::game

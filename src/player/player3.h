#pragma once
// A hero controller for the keyboard and the touch buttons, with life but
// without mana or arrows: the arrow keys run, the up arrow jumps and
// double-jumps, the down arrow punches and spawns a punch object. The touch
// jump lifts the hero at every press, in the air too; releasing the button
// cancels the second push that follows in the next frame.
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

class Player3 : public Behaviour {
    CANOPY_REFLECT_ACCESS(Player3);

public:
    float speedX = 0;
    int jumpForce = 0;
private:
    [[maybe_unused]] bool facinRight = false;  // kept from the designer's data; never used
    [[maybe_unused]] bool Jumping = false;     // kept from the designer's data; never used
    float speed = 0;
public:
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
    float nextAttack = 0;
    std::shared_ptr<const AudioClip> fxHurt;
    std::shared_ptr<const AudioClip> fxJump;
    std::shared_ptr<const AudioClip> fxAttack;
private:
    Handle<Camera> cameraScript;

public:
    void start() override;
    void update() override;

    // The touch hooks.
    void Jump();
    void StopJump();
    void WalkLeft() { speed = -speedX; }
    void WalkRight() { speed = speedX; }
    void StopMoving() { speed = 0; }
    void Flip();

    void Attack();
    void DamagePlayer();
    void PlayerHP();

    float commandedSpeed() const { return speed; }
    bool isGrounded() const { return grounded; }
    bool isFacingRight() const { return facingRight; }

private:
    void MovePlayer(float command);
    void SetAnimations();
    Routine DamageEffect();
    void ReloadLevel();

    LayerMask groundMask_;
};

}  // namespace canopy::game

#pragma once
// A bare hero controller driven from outside: it probes the ground along a
// line, punches while "Fire1" is held and spawns a punch object each time,
// and offers a jump with an air jump. It has no health, no sounds and no
// input of its own for running or jumping.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"

namespace canopy::game {

class Player2 : public Behaviour {
    CANOPY_REFLECT_ACCESS(Player2);

public:
    float speed = 0;  // run speed in world units per second, times the input value
    int jumpForce = 0;
    Handle<GameObject> groundCheck;  // the far end of the ground line
    bool doubleJump = false;
private:
    bool grounded = false;
public:
    bool jumping = false;
private:
    bool facingRight = true;
public:
    float attackRate = 0;
    Handle<GameObject> spawnAttack;
    Handle<GameObject> attackPrefab;
private:
    float nextAttack = 0;
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
public:
    float hInput = 0;  // written by StartMoving; nothing reads it

    void start() override;
    void update() override;

    void Jump();
    void StartMoving(float horizonalInput) { hInput = horizonalInput; }
    void Flip();
    void Attack();

    bool isGrounded() const { return grounded; }
    bool isFacingRight() const { return facingRight; }
    float nextAttackTime() const { return nextAttack; }

private:
    void Move(float horizonalInput);
    void SetAnimations();

    LayerMask groundMask_;
};

}  // namespace canopy::game

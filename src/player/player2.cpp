#include "player/player2.h"

#include "engine/core/engine.h"
#include "player/hero_steps.h"

namespace canopy::game {

void Player2::start() {
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    groundMask_ = hero::groundMask(engine());
}

void Player2::update() {
    // The ground probe: a line down to the ground-check point.
    grounded = hero::groundOnLine(engine(), transform(), groundCheck.get(), groundMask_);
    SetAnimations();
    // Holding "Fire1" punches again as soon as the cooldown is over.
    if (engine().input.world().virtualButton("Fire1") && time().now() > nextAttack) Attack();
}

// Steering from outside: on the ground, or at any time after the first
// jump, since `jumping` stays set.
void Player2::Move(float horizonalInput) {
    if (!jumping && !grounded) return;
    if (Rigidbody* body = rb2d.get()) hero::setRunVelocity(*body, speed * horizonalInput);
    hero::faceCommand(transform(), facingRight, horizonalInput);
}

void Player2::Jump() {
    Rigidbody* body = rb2d.get();
    if (grounded) {
        if (body) hero::jumpFromStill(*body, jumpForce);
        jumping = true;
        doubleJump = true;
    } else if (doubleJump) {
        doubleJump = false;
        if (body) hero::jumpFromStill(*body, jumpForce);
    }
}

void Player2::Flip() { hero::flip(transform(), facingRight); }

void Player2::Attack() {
    hero::punchAndSpawn(*this, anim.get(), nextAttack, attackRate, attackPrefab.get(), spawnAttack.get(), facingRight);
}

void Player2::SetAnimations() { hero::setAnimations(anim.get(), rb2d.get(), grounded); }

CANOPY_REFLECT(Player2) {
    t.field("speed", &Player2::speed)
        .field("jumpForce", &Player2::jumpForce)
        .field("groundCheck", &Player2::groundCheck)
        .field("doubleJump", &Player2::doubleJump)
        .field("jumping", &Player2::jumping)
        .field("attackRate", &Player2::attackRate)
        .field("spawnAttack", &Player2::spawnAttack)
        .field("attackPrefab", &Player2::attackPrefab)
        .field("hInput", &Player2::hInput);
    t.method("Jump", &Player2::Jump)
        .method("StartMoving", &Player2::StartMoving)
        .method("Flip", &Player2::Flip)
        .method("Attack", &Player2::Attack);
}

}  // namespace canopy::game

#include "player/player3.h"

#include "engine/core/engine.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "player/hero_steps.h"
#include "player/hud.h"

namespace canopy::game {

using Keys = canopy::KeyCode;

void Player3::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    facingRight = true;
    groundMask_ = hero::groundMask(engine());
    GameObject* view = scene().find("Main Camera");
    cameraScript = view ? view->getComponent<Camera>() : nullptr;
}

void Player3::update() {
    const WorldInput in = engine().input.world();
    grounded = hero::groundUnderFeet(engine(), transform(), groundMask_);
    // Movement with the command of the frames before.
    MovePlayer(speed);
    if (in.keyDown(Keys::Left)) speed = -speedX;
    if (in.keyUp(Keys::Left)) speed = 0;
    if (in.keyDown(Keys::Right)) speed = speedX;
    if (in.keyUp(Keys::Right)) speed = 0;
    // The up arrow jumps, also for a dead hero.
    if (in.keyDown(Keys::Up)) hero::jumpRule(engine(), grounded, jumping, doubleJump, rb2d.get(), jumpForce, fxJump);
    SetAnimations();
    // One punch per press of the down arrow.
    if (in.keyDown(Keys::Down) && time().now() > nextAttack) {
        SoundManager::play(engine(), fxAttack);
        Attack();
    }
}

void Player3::MovePlayer(float command) {
    if (!isAlive) return;
    Rigidbody* body = rb2d.get();
    if (!body) return;
    hero::setRunVelocity(*body, speedX * command);
    hero::faceCommand(transform(), facingRight, command);
    hero::applyPendingJump(*body, jumping, jumpForce);
}

// Every touch jumps at once, on the ground or not; the next frame's movement
// step pushes once more unless StopJump came first.
void Player3::Jump() {
    jumping = true;
    if (Rigidbody* body = rb2d.get()) body->addForce({body->velocity().x, static_cast<float>(jumpForce)});
}

void Player3::StopJump() {
    jumping = false;
    doubleJump = true;
}

void Player3::Flip() { hero::flip(transform(), facingRight); }

void Player3::Attack() {
    if (!isAlive) return;
    hero::punchAndSpawn(*this, anim.get(), nextAttack, attackRate, attackPrefab.get(), spawnAttack.get(), facingRight);
}

void Player3::DamagePlayer() {
    if (!hero::hurt(*this, invunerable, health, health - 1, fxHurt)) return;
    // This hero has no mana: its bar stays as it was.
    hero::die(isAlive, anim.get(), rb2d.get());
    invoke("ReloadLevel", 3.0f);
}

void Player3::PlayerHP() {
    health += 1;
    HUD::refresh(engine(), health);
}

void Player3::SetAnimations() { hero::setAnimations(anim.get(), rb2d.get(), grounded); }
Routine Player3::DamageEffect() { return hero::damageFlash(cameraScript, sprite, invunerable); }
void Player3::ReloadLevel() { hero::reloadLevel(engine()); }

CANOPY_REFLECT(Player3) {
    t.field("speedX", &Player3::speedX)
        .field("jumpForce", &Player3::jumpForce)
        .field("health", &Player3::health)
        .field("groundCheck", &Player3::groundCheck)
        .field("doubleJump", &Player3::doubleJump)
        .field("isAlive", &Player3::isAlive)
        .field("invunerable", &Player3::invunerable)
        .field("jumping", &Player3::jumping)
        .field("attackRate", &Player3::attackRate)
        .field("spawnAttack", &Player3::spawnAttack)
        .field("attackPrefab", &Player3::attackPrefab)
        .field("crown", &Player3::crown)
        .field("nextAttack", &Player3::nextAttack)
        .field("fxHurt", &Player3::fxHurt)
        .field("fxJump", &Player3::fxJump)
        .field("fxAttack", &Player3::fxAttack);
    t.method("Jump", &Player3::Jump)
        .method("StopJump", &Player3::StopJump)
        .method("WalkLeft", &Player3::WalkLeft)
        .method("WalkRight", &Player3::WalkRight)
        .method("StopMoving", &Player3::StopMoving)
        .method("Flip", &Player3::Flip)
        .method("Attack", &Player3::Attack)
        .method("DamagePlayer", &Player3::DamagePlayer)
        .method("PlayerHP", &Player3::PlayerHP)
        .method("ReloadLevel", &Player3::ReloadLevel);
    t.routine("DamageEffect", &Player3::DamageEffect);
}

}  // namespace canopy::game

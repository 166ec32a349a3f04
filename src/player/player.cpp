#include "player/player.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/settings/settings.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "player/hero_steps.h"

namespace canopy::game {

using Keys = canopy::KeyCode;

// How long each jump assist waits: after leaving a ledge, before landing.
constexpr float kAssistWindow = 0.1f;

float Player::gameTime() const { return time().now(); }

void Player::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    facingRight = true;
    groundMask_ = hero::groundMask(engine());
    GameObject* view = scene().find("Main Camera");
    cameraScript = view ? view->getComponent<Camera>() : nullptr;
    AtualizaLifeUpdate();
    AtualizaManaUpdate();
}

void Player::update() {
    const WorldInput in = engine().input.world();

    // The ground probe: a fixed rectangle under the feet.
    const bool wasGrounded = grounded;
    grounded = hero::groundUnderFeet(engine(), transform(), groundMask_);
    trackAssists(wasGrounded);
    // Movement with the command of the frames before.
    MovePlayer(speed);
    // Arrow keys: every press and every release overwrites the command.
    if (in.keyDown(Keys::Left)) speed = -speedX;
    if (in.keyUp(Keys::Left)) speed = 0;
    if (in.keyDown(Keys::Right)) speed = speedX;
    if (in.keyUp(Keys::Right)) speed = 0;
    // The space bar jumps even for a dead hero.
    if (in.keyDown(Keys::Space)) jumpRule();
    // A press kept by the jump buffer lands now.
    if (grounded && gameTime() <= bufferedUntil_) {
        bufferedUntil_ = -1;
        jumpRule();
    }
    // The animator follows the hero's state.
    SetAnimations();
    // Attacks and the joystick.
    if (in.keyDown(Keys::LeftControl) && gameTime() > nextAttack) {
        SoundManager::play(engine(), fxAttack);
        Attack();
    }
    if (in.buttonDown(0) && gameTime() > nextAttack) {
        SoundManager::play(engine(), fxAttack);
        Attack();
    }
    if (in.buttonDown(1)) {
        SoundManager::play(engine(), fxJump);
        Jump();
    }
    if (in.buttonDown(2) && gameTime() > nextAttack) {
        SoundManager::play(engine(), fxAttackArrow);
        ArrowAttack();
    }
    if (in.buttonDown(4)) {
        SoundManager::play(engine(), fxAttack);
        speed = -speedX;
    }
    if (in.buttonUp(4)) {
        SoundManager::play(engine(), fxAttack);
        speed = 0;
    }
    if (in.buttonDown(5)) {
        SoundManager::play(engine(), fxAttack);
        speed = speedX;
    }
    if (in.buttonUp(5)) {
        SoundManager::play(engine(), fxAttack);
        speed = 0;
    }
    if (in.keyDown(Keys::Up) && gameTime() > nextFire) {
        captureScreen(engine(), "SomeLevel");
        ArrowAttack();
    }
}

void Player::MovePlayer(float command) {
    if (!isAlive) return;
    Rigidbody* body = rb2d.get();
    if (!body) return;
    hero::setRunVelocity(*body, speedX * command);
    hero::faceCommand(transform(), facingRight, command);
    hero::applyPendingJump(*body, jumping, jumpForce);
}

void Player::Jump() {
    if (!isAlive) return;
    jumpRule();
}

// Opens the coyote window when the hero walks (not jumps) off the ground.
void Player::trackAssists(bool wasGrounded) {
    const float now = gameTime();
    if (grounded && !wasGrounded) groundedSince_ = now;
    if (!grounded && wasGrounded && groundJumpAt_ < groundedSince_ && Settings::current(engine()).coyoteTime)
        coyoteUntil_ = now + kAssistWindow;
}

void Player::jumpRule() {
    const bool coyote = !grounded && gameTime() <= coyoteUntil_;
    if (grounded || coyote) {
        coyoteUntil_ = -1;
        groundJumpAt_ = gameTime();
    }
    const bool doesNothing = !grounded && !coyote && !doubleJump;
    hero::jumpRule(engine(), grounded || coyote, jumping, doubleJump, rb2d.get(), jumpForce, fxJump);
    // A press that did nothing in the air may still count on landing.
    if (doesNothing && Settings::current(engine()).jumpBuffer) bufferedUntil_ = gameTime() + kAssistWindow;
}

void Player::WalkLeft() { speed = -speedX; }
void Player::WalkRight() { speed = speedX; }
void Player::StopMoving() { speed = 0; }

void Player::Flip() { hero::flip(transform(), facingRight); }

void Player::SetAnimations() { hero::setAnimations(anim.get(), rb2d.get(), grounded); }

CANOPY_REFLECT(Player) {
    t.field("speedX", &Player::speedX)
        .field("jumpForce", &Player::jumpForce)
        .field("mana", &Player::mana)
        .field("health", &Player::health)
        .field("groundCheck", &Player::groundCheck)
        .field("doubleJump", &Player::doubleJump)
        .field("isAlive", &Player::isAlive)
        .field("invunerable", &Player::invunerable)
        .field("jumping", &Player::jumping)
        .field("attackRate", &Player::attackRate)
        .field("spawnAttack", &Player::spawnAttack)
        .field("attackPrefab", &Player::attackPrefab)
        .field("crown", &Player::crown)
        .field("nextAttack", &Player::nextAttack)
        .field("arrowSpawn", &Player::arrowSpawn)
        .field("bulletObject", &Player::bulletObject)
        .field("fireRate", &Player::fireRate)
        .field("nextFire", &Player::nextFire)
        .field("fxHurt", &Player::fxHurt)
        .field("fxJump", &Player::fxJump)
        .field("fxAttack", &Player::fxAttack)
        .field("fxAttackArrow", &Player::fxAttackArrow);
    t.method("Jump", &Player::Jump)
        .method("WalkLeft", &Player::WalkLeft)
        .method("WalkRight", &Player::WalkRight)
        .method("StopMoving", &Player::StopMoving)
        .method("Flip", &Player::Flip)
        .method("Attack", &Player::Attack)
        .method("AttackDefault", &Player::AttackDefault)
        .method("ArrowAttack", &Player::ArrowAttack)
        .method("DamagePlayer", &Player::DamagePlayer)
        .method("DamagePlayerInstantDeath", &Player::DamagePlayerInstantDeath)
        .method("PlayerHP", &Player::PlayerHP)
        .method("PlayerMana", &Player::PlayerMana)
        .method("PlayerHpUpgrade", &Player::PlayerHpUpgrade)
        .method("PlayerHpUpgrade2", &Player::PlayerHpUpgrade2)
        .method("PlayerHpUpgrade3", &Player::PlayerHpUpgrade3)
        .method("PlayerMpUpgrade", &Player::PlayerMpUpgrade)
        .method("PlayerMpUpgrade2", &Player::PlayerMpUpgrade2)
        .method("PlayerMpUpgrade3", &Player::PlayerMpUpgrade3)
        .method("AtualizaLifeUpdate", &Player::AtualizaLifeUpdate)
        .method("AtualizaManaUpdate", &Player::AtualizaManaUpdate)
        .method("ReloadLevel", &Player::ReloadLevel);
    t.routine("ArrowTime", &Player::ArrowTime).routine("DamageEffect", &Player::DamageEffect);
}

}  // namespace canopy::game

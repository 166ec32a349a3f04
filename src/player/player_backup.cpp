#include "player/player_backup.h"

#include "engine/core/engine.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "player/hero_steps.h"
#include "player/hud.h"

namespace canopy::game {

void PlayerBackup::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    groundMask_ = hero::groundMask(engine());
    GameObject* view = scene().find("Main Camera");
    cameraScript = view ? view->getComponent<Camera>() : nullptr;
}

void PlayerBackup::update() {
    const WorldInput in = engine().input.world();
    grounded = hero::groundUnderFeet(engine(), transform(), groundMask_);
    // "Jump" jumps, also for a dead hero.
    if (in.virtualButtonDown("Jump")) hero::jumpRule(engine(), grounded, jumping, doubleJump, rb2d.get(), jumpForce, fxJump);
    SetAnimations();
    // Holding "Fire1" punches again as soon as the cooldown is over.
    if (in.virtualButton("Fire1") && time().now() > nextAttack) {
        SoundManager::play(engine(), fxAttack);
        Attack();
    }
}

// Running follows the axis at every physics step: a stick half-way runs at
// half speed.
void PlayerBackup::fixedUpdate() {
    if (!isAlive) return;
    Rigidbody* body = rb2d.get();
    if (!body) return;
    const float h = engine().input.world().axis("Horizontal");
    hero::setRunVelocity(*body, h * speed);
    hero::faceCommand(transform(), facingRight, h);
    hero::applyPendingJump(*body, jumping, jumpForce);
}

void PlayerBackup::Flip() { hero::flip(transform(), facingRight); }

void PlayerBackup::Attack() {
    if (!isAlive) return;
    hero::punchAndSpawn(*this, anim.get(), nextAttack, attackRate, attackPrefab.get(), spawnAttack.get(), facingRight);
}

void PlayerBackup::DamagePlayer() {
    if (!hero::hurt(*this, invunerable, health, health - 1, fxHurt)) return;
    // This hero has no mana: its bar stays as it was.
    hero::die(isAlive, anim.get(), rb2d.get());
    invoke("ReloadLevel", 3.0f);
}

void PlayerBackup::PlayerHP() {
    health += 1;
    HUD::refresh(engine(), health);
}

void PlayerBackup::SetAnimations() { hero::setAnimations(anim.get(), rb2d.get(), grounded); }
Routine PlayerBackup::DamageEffect() { return hero::damageFlash(cameraScript, sprite, invunerable); }
void PlayerBackup::ReloadLevel() { hero::reloadLevel(engine()); }

CANOPY_REFLECT(PlayerBackup) {
    t.field("speed", &PlayerBackup::speed)
        .field("jumpForce", &PlayerBackup::jumpForce)
        .field("health", &PlayerBackup::health)
        .field("groundCheck", &PlayerBackup::groundCheck)
        .field("doubleJump", &PlayerBackup::doubleJump)
        .field("isAlive", &PlayerBackup::isAlive)
        .field("invunerable", &PlayerBackup::invunerable)
        .field("jumping", &PlayerBackup::jumping)
        .field("attackRate", &PlayerBackup::attackRate)
        .field("spawnAttack", &PlayerBackup::spawnAttack)
        .field("attackPrefab", &PlayerBackup::attackPrefab)
        .field("crown", &PlayerBackup::crown)
        .field("AndarTouchEsquerda", &PlayerBackup::AndarTouchEsquerda)
        .field("AndarTouchDireita", &PlayerBackup::AndarTouchDireita)
        .field("hInput", &PlayerBackup::hInput)
        .field("fxHurt", &PlayerBackup::fxHurt)
        .field("fxJump", &PlayerBackup::fxJump)
        .field("fxAttack", &PlayerBackup::fxAttack);
    t.method("Flip", &PlayerBackup::Flip)
        .method("Attack", &PlayerBackup::Attack)
        .method("DamagePlayer", &PlayerBackup::DamagePlayer)
        .method("PlayerHP", &PlayerBackup::PlayerHP)
        .method("ReloadLevel", &PlayerBackup::ReloadLevel);
    t.routine("DamageEffect", &PlayerBackup::DamageEffect);
}

}  // namespace canopy::game

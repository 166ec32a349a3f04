/*
 * Drives a snake that chases the hero by distance alone. update() decides whether it is awake and
 * which way it faces, and fixedUpdate() acts on that through `isMoving` and the signed `speed`. A
 * hit runs two routines side by side: AtkDelay holds the body in x, while DamageEffect flashes it
 * and ends the invulnerability that DamageEnemy began. awake() must succeed first, since the other
 * callbacks do nothing while `ready_` is false.
 */
#include "enemies/snake_lvl2.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void SnakeLVL2::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
    player = enemy::findHero(scene());
}

// Awake while the hero is within reach; then it turns to face the hero. With
// the hero straight above or below, it keeps its facing.
void SnakeLVL2::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const Vec3 at = transform().position(), target = hero->transform.position();
    // The limit is inclusive: with distanceAttack 5, a hero exactly 5 away wakes it.
    isMoving = enemy::distanceXY(target, at) <= distanceAttack;
    if (!isMoving) return;
    const SpriteRenderer* s = sprite.get();
    if (enemy::mustTurn(target.x, at.x, s && s->flipX)) Flip();
}

// While awake it strikes on every physics step and slithers at `speed`;
// asleep, physics alone moves it.
void SnakeLVL2::fixedUpdate() {
    if (!ready_ || !isMoving) return;
    if (Animator* a = anim.get()) a->setTrigger("Attack");
    enemy::setVelocityX(rb2d, speed);
}

// The sprite turns, not the transform.
void SnakeLVL2::Flip() {
    // Sprite flip and speed sign change together, because update() reads the facing from flipX
    // while fixedUpdate() moves by the sign of `speed`.
    if (SpriteRenderer* s = sprite.get()) s->flipX = !s->flipX;
    speed = -speed;
}

void SnakeLVL2::onTriggerEnter(const Contact& other) {
    // The trigger and the stop below come with every hit, even while invulnerable; only the loss
    // of health is held back, inside DamageEnemy.
    if (!ready_ || other.tag != "Attack") return;
    if (Animator* a = anim.get()) a->setTrigger("Hitted");
    startRoutine(AtkDelay(), "AtkDelay");
    DamageEnemy();
}

Routine SnakeLVL2::AtkDelay() {
    enemy::constrain(rb2d, Constraints::FreezePositionX);
    co_await seconds(0.5f);
    enemy::constrain(rb2d, Constraints::None);
}

// The flag goes up before the routine starts and comes down at the end of DamageEffect, so further
// hits in between cost no health.
void SnakeLVL2::DamageEnemy() {
    if (invunerable) return;
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health <= 0) enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

Routine SnakeLVL2::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.05 s; with the flash before them the snake is invulnerable for about 0.55 s.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(SnakeLVL2) {
    t.field("isMoving", &SnakeLVL2::isMoving)
        .field("distanceAttack", &SnakeLVL2::distanceAttack)
        .field("bloodParticle", &SnakeLVL2::bloodParticle)
        .field("itemDrop", &SnakeLVL2::itemDrop)
        .field("health", &SnakeLVL2::health)
        .field("groundCheck", &SnakeLVL2::groundCheck)
        .field("wallCheck", &SnakeLVL2::wallCheck)
        .field("Attacking", &SnakeLVL2::Attacking)
        .field("isAlive", &SnakeLVL2::isAlive)
        .field("invunerable", &SnakeLVL2::invunerable)
        .field("grounded", &SnakeLVL2::grounded)
        .field("wall", &SnakeLVL2::wall)
        .field("facingRight", &SnakeLVL2::facingRight)
        .field("raioValidaParede", &SnakeLVL2::raioValidaParede)
        .field("raioValidaChao", &SnakeLVL2::raioValidaChao)
        .field("speed", &SnakeLVL2::speed)
        .field("ground", &SnakeLVL2::ground)
        .field("fxHurt2", &SnakeLVL2::fxHurt2);
    t.method("Flip", &SnakeLVL2::Flip).method("DamageEnemy", &SnakeLVL2::DamageEnemy);
    t.routine("AtkDelay", &SnakeLVL2::AtkDelay).routine("DamageEffect", &SnakeLVL2::DamageEffect);
    t.require("bloodParticle", &SnakeLVL2::bloodParticle)
        .require("itemDrop", &SnakeLVL2::itemDrop)
        .requireObject("Main Camera", "Camera")
        .requireObject("Player", "Player");
}

}  // namespace canopy::game

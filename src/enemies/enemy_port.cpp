/*
 * Patrols a ledge, plays a swing on touching the hero and dies with a sound but no spawned
 * objects. Each fixed step probes the two markers, turns if needed and sets the horizontal
 * velocity. Damage can arrive from the trigger handler or from a direct call to the public
 * DamageEnemy, and both end in the same flash, with invunerable as the shared guard against a
 * second hit. The swing is just an animation trigger and leaves the walk alone.
 */
#include "enemies/enemy_port.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void EnemyPort::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
}

void EnemyPort::fixedUpdate() {
    if (ready_) EnemyMovements();
}

// The template's patrol rule: turn at walls and edges, walk while grounded.
void EnemyPort::EnemyMovements() {
    grounded = enemy::probe(*this, groundCheck, raioValidaChao, ground);
    wall = enemy::probe(*this, wallCheck, raioValidaParede, ground);
    // Tested before the ground check below, so the enemy also turns when it has run out of ground,
    // where no velocity is written.
    if (wall || !grounded) Flip();
    if (!grounded) return;
    enemy::setVelocityX(rb2d, speed);
}

// Applied twice it restores flag, scale and speed exactly, so any number of turns leaves the three
// in agreement.
void EnemyPort::Flip() {
    facingRight = !facingRight;
    enemy::mirror(transform());
    speed = -speed;
}

// No hurt animation: a hit during invulnerability shows nothing at all.
void EnemyPort::onTriggerEnter(const Contact& other) {
    if (!ready_) return;
    if (other.tag == "Attack") DamageEnemy();
    if (other.tag == "Player")
        if (Animator* a = anim.get()) a->setTrigger("Attacked");
}

void EnemyPort::DamageEnemy() {
    // The ready_ test serves direct callers, who have not passed through onTriggerEnter.
    if (!ready_ || invunerable) return;
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    // With health 3, hits one and two leave 2 and 1 and return here; the third goes on to the
    // sound and the removal.
    if (health > 0) return;
    // Does not use enemy::dieDropping, which would need the blood and drop templates that this
    // class does not have.
    SoundManager::play(engine(), fxHurt2);
    scene().destroy(gameObject());
}

Routine EnemyPort::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    // Acts upwards only; the patrol rewrites horizontal velocity while grounded, so a sideways
    // push would soon be lost.
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Runs ten times, so invunerable clears about 0.55 s after the hit, long after the colour has
    // returned.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(EnemyPort) {
    t.field("health", &EnemyPort::health)
        .field("groundCheck", &EnemyPort::groundCheck)
        .field("wallCheck", &EnemyPort::wallCheck)
        .field("isAlive", &EnemyPort::isAlive)
        .field("invunerable", &EnemyPort::invunerable)
        .field("grounded", &EnemyPort::grounded)
        .field("wall", &EnemyPort::wall)
        .field("facingRight", &EnemyPort::facingRight)
        .field("raioValidaParede", &EnemyPort::raioValidaParede)
        .field("raioValidaChao", &EnemyPort::raioValidaChao)
        .field("speed", &EnemyPort::speed)
        .field("ground", &EnemyPort::ground)
        .field("fxHurt2", &EnemyPort::fxHurt2);
    t.method("Flip", &EnemyPort::Flip).method("DamageEnemy", &EnemyPort::DamageEnemy);
    t.routine("DamageEffect", &EnemyPort::DamageEffect);
    // Both markers are required because the patrol reads a missing one as no contact: without
    // groundCheck the enemy would turn at each step and never walk.
    t.require("groundCheck", &EnemyPort::groundCheck)
        .require("wallCheck", &EnemyPort::wallCheck)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

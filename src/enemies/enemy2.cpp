/*
 * Patrols a ledge, swings on touching the hero and loses health to objects tagged Attack. Fixed
 * steps probe for ground and wall and then write the horizontal velocity, while trigger contacts
 * start timed routines beside that walk. AtkDelay holds the body still through a constraint and
 * DamageEffect briefly reverses the shared speed, so neither has to switch the patrol off.
 * Everything depends on awake having set ready_.
 */
#include "enemies/enemy2.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void Enemy2::awake() {
    // An unmet requirement stops the set-up here, and the patrol and the trigger handler then
    // return at once.
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
}

void Enemy2::fixedUpdate() {
    if (ready_) EnemyMovements();
}

// The template's patrol rule: turn at walls and edges, walk while grounded.
void Enemy2::EnemyMovements() {
    grounded = enemy::probe(*this, groundCheck, raioValidaChao, ground);
    wall = enemy::probe(*this, wallCheck, raioValidaParede, ground);
    // At a wall with speed 2, Flip makes it -2 and the same step already walks away; at an edge
    // the turn happens now, but the velocity waits until the ground probe succeeds again.
    if (wall || !grounded) Flip();
    if (!grounded) return;
    enemy::setVelocityX(rb2d, speed);
}

void Enemy2::Flip() {
    facingRight = !facingRight;
    enemy::mirror(transform());
    speed = -speed;
}

// An attack hurts it; touching the hero makes it swing and stop. Both tests
// run, the attack first.
void Enemy2::onTriggerEnter(const Contact& other) {
    if (!ready_) return;
    if (other.tag == "Attack") {
        // Comes before the invulnerability test in DamageEnemy, so a hit that costs no health
        // still plays the animation and stops the walk.
        if (Animator* a = anim.get()) a->setTrigger("Hitted");
        startRoutine(AtkDelay(), "AtkDelay");
        DamageEnemy();
    }
    if (other.tag == "Player") {
        if (Animator* a = anim.get()) a->setTrigger("Attacked");
        startRoutine(AtkDelay(), "AtkDelay");
    }
}

Routine Enemy2::AtkDelay() {
    // EnemyMovements goes on writing a horizontal velocity during the wait; the frozen X position
    // is what keeps the body in place for the half second.
    enemy::constrain(rb2d, Constraints::FreezePositionX);
    co_await seconds(0.5f);
    enemy::constrain(rb2d, Constraints::None);
}

void Enemy2::DamageEnemy() {
    // Stays set until DamageEffect ends, so one swing touching several times costs one point.
    if (invunerable) return;
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health <= 0) enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

Routine Enemy2::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    // A purely vertical push: setVelocityX keeps the vertical velocity, so the patrol does not
    // wipe out the hop.
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.05 s, from i = 0 to about 0.9, so with the red flash before them the enemy is
    // invulnerable for about 0.55 s.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(Enemy2) {
    t.field("bloodParticle", &Enemy2::bloodParticle)
        .field("itemDrop", &Enemy2::itemDrop)
        .field("health", &Enemy2::health)
        .field("groundCheck", &Enemy2::groundCheck)
        .field("wallCheck", &Enemy2::wallCheck)
        .field("Attacking", &Enemy2::Attacking)
        .field("isAlive", &Enemy2::isAlive)
        .field("invunerable", &Enemy2::invunerable)
        .field("grounded", &Enemy2::grounded)
        .field("wall", &Enemy2::wall)
        .field("facingRight", &Enemy2::facingRight)
        .field("raioValidaParede", &Enemy2::raioValidaParede)
        .field("raioValidaChao", &Enemy2::raioValidaChao)
        .field("speed", &Enemy2::speed)
        .field("sec", &Enemy2::sec)
        .field("ground", &Enemy2::ground)
        .field("fxHurt2", &Enemy2::fxHurt2);
    t.method("Flip", &Enemy2::Flip).method("DamageEnemy", &Enemy2::DamageEnemy);
    t.routine("AtkDelay", &Enemy2::AtkDelay).routine("DamageEffect", &Enemy2::DamageEffect);
    // enemy::ready tests this list in awake. The clip fxHurt2 is not on it, so an enemy without
    // one still moves.
    t.require("bloodParticle", &Enemy2::bloodParticle)
        .require("itemDrop", &Enemy2::itemDrop)
        .require("groundCheck", &Enemy2::groundCheck)
        .require("wallCheck", &Enemy2::wallCheck)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

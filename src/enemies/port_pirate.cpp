/*
 * Drives a patrolling shooter from two loops. In the physics step EnemyMovements() probes for
 * ground and wall, turns if needed and sets the walking speed; in the frame update() measures the
 * hero's distance and lets attackTimer() start a throw together with a short stop. Hits go from
 * onTriggerEnter() to DamageEnemy(), whose DamageEffect() routine briefly reverses the speed that
 * the patrol reads and later clears invunerable. All of this depends on awake() having set ready_.
 */
#include "enemies/port_pirate.h"

#include <cmath>

#include "enemies/attack_timer.h"
#include "enemies/enemy_steps.h"
#include "enemies/projectile_steps.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "player/camera.h"

namespace canopy::game {

void PortPirate::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
}

void PortPirate::fixedUpdate() {
    if (ready_) EnemyMovements();
}

// The template's patrol rule, with "Walking" set first on every step, also
// while frozen or in the air.
void PortPirate::EnemyMovements() {
    if (Animator* a = anim.get()) a->setTrigger("Walking");
    grounded = enemy::probe(*this, groundCheck, raioValidaChao, ground);
    wall = enemy::probe(*this, wallCheck, raioValidaParede, ground);
    // The turn comes before the walk, so on the ground at a wall a speed of 2 becomes -2 and
    // already applies in this step.
    if (wall || !grounded) Flip();
    // Off the ground the horizontal velocity is not written, so the body keeps the one it has.
    if (!grounded) return;
    enemy::setVelocityX(rb2d, speed);
}

// Image and speed turn together; facingRight also picks the side the shot leaves from.
void PortPirate::Flip() {
    facingRight = !facingRight;
    enemy::mirror(transform());
    speed = -speed;
}

// Only the horizontal distance counts: a hero far above or below is in range.
void PortPirate::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const float d = std::fabs(hero->transform.position().x - transform().position().x);
    // Both routines run side by side: the 0.2 s stop ends while ArrowTime() still has about 0.6 s
    // to wait.
    enemy::attackTimer(d, distanciaAtaque, intervaloAtaque, atacou, contagemIntervalo, time().delta(), [this] {
        startRoutine(ArrowTime(), "ArrowTime");
        startRoutine(AtkDelay(), "AtkDelay");
    });
}

// The shot leaves at once, the way the pirate faces; the routine then only
// runs out its 0.8 s.
Routine PortPirate::ArrowTime() {
    if (Animator* a = anim.get()) a->setTrigger("Attacking");
    enemy::throwStraight(*this, arrowSpawn, ataque, facingRight);
    co_await seconds(0.8f);
}

Routine PortPirate::AtkDelay() {
    // EnemyMovements() may go on writing the velocity during the stop, so it is the frozen axis
    // that holds the pirate. The stop leaves speed alone, and the walk resumes from it afterwards.
    enemy::constrain(rb2d, Constraints::FreezePositionX);
    co_await seconds(0.2f);
    enemy::constrain(rb2d, Constraints::None);
}

// No animation on a hit or a touch: both only stop the pirate briefly.
void PortPirate::onTriggerEnter(const Contact& other) {
    if (!ready_) return;
    if (other.tag == "Attack") {
        // Outside the guard in DamageEnemy(), so a hit that costs no health still stops the
        // pirate.
        startRoutine(AtkDelay(), "AtkDelay");
        DamageEnemy();
    }
    if (other.tag == "Player") startRoutine(AtkDelay(), "AtkDelay");
}

void PortPirate::DamageEnemy() {
    // ready_ is tested again because this method is public and registered by name, so a call need
    // not come through a contact.
    if (!ready_ || invunerable) return;
    invunerable = true;
    // Here health itself is counted down: from 3, the hits that count leave 2, 1 and 0, and the
    // third one kills.
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health > 0) return;
    enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

Routine PortPirate::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.05 s follow the 0.05 s flash, so the pirate is invulnerable for about 0.55 s.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(PortPirate) {
    t.field("bloodParticle", &PortPirate::bloodParticle)
        .field("itemDrop", &PortPirate::itemDrop)
        .field("health", &PortPirate::health)
        .field("groundCheck", &PortPirate::groundCheck)
        .field("wallCheck", &PortPirate::wallCheck)
        .field("intervaloAtaque", &PortPirate::intervaloAtaque)
        .field("contagemIntervalo", &PortPirate::contagemIntervalo)
        .field("atacou", &PortPirate::atacou)
        .field("distanciaAtaque", &PortPirate::distanciaAtaque)
        .field("ataque", &PortPirate::ataque)
        .field("player", &PortPirate::player)
        .field("arrowSpawn", &PortPirate::arrowSpawn)
        .field("Attacking", &PortPirate::Attacking)
        .field("isAlive", &PortPirate::isAlive)
        .field("invunerable", &PortPirate::invunerable)
        .field("grounded", &PortPirate::grounded)
        .field("wall", &PortPirate::wall)
        .field("facingRight", &PortPirate::facingRight)
        .field("raioValidaParede", &PortPirate::raioValidaParede)
        .field("raioValidaChao", &PortPirate::raioValidaChao)
        .field("speed", &PortPirate::speed)
        .field("ground", &PortPirate::ground)
        .field("fxHurt2", &PortPirate::fxHurt2)
        .field("fxAttackArrow", &PortPirate::fxAttackArrow);
    t.method("Flip", &PortPirate::Flip).method("DamageEnemy", &PortPirate::DamageEnemy);
    t.routine("ArrowTime", &PortPirate::ArrowTime).routine("AtkDelay", &PortPirate::AtkDelay).routine("DamageEffect", &PortPirate::DamageEffect);
    // The player has to be an object in the scene, while ataque is the template that
    // throwStraight() copies.
    t.require("groundCheck", &PortPirate::groundCheck)
        .require("wallCheck", &PortPirate::wallCheck)
        .require("ataque", &PortPirate::ataque)
        .require("arrowSpawn", &PortPirate::arrowSpawn)
        .requireInScene("player", &PortPirate::player)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

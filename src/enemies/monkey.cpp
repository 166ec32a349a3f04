/*
 * Drives a patrolling thrower from two loops that share the body. fixedUpdate() probes floor and
 * wall, flips and sets the walking speed; update() measures the distance to the hero and lets
 * attackTimer start two routines side by side: ArrowTime() throws after the wind-up while
 * AtkDelay() holds the body still. Hits enter through onTriggerEnter(), which stops the monkey
 * before DamageEnemy() counts health down. If awake() leaves ready_ false, both loops and the
 * contacts do nothing.
 */
#include "enemies/monkey.h"

#include <cmath>

#include "enemies/attack_timer.h"
#include "enemies/enemy_steps.h"
#include "enemies/projectile_steps.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "player/camera.h"

namespace canopy::game {

void Monkey::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
}

void Monkey::fixedUpdate() {
    if (ready_) EnemyMovements();
}

// The template's patrol rule: turn at walls and edges, walk while grounded.
void Monkey::EnemyMovements() {
    grounded = enemy::probe(*this, groundCheck, raioValidaChao, ground);
    wall = enemy::probe(*this, wallCheck, raioValidaParede, ground);
    if (wall || !grounded) Flip();
    // At a ledge, the step that flips leaves the velocity alone; the mirrored groundCheck is then
    // back over the floor, and the next step walks away from the edge. At a wall the monkey is
    // still grounded, so a speed of 2 becomes -2 in Flip() and is applied in this same step.
    if (!grounded) return;
    enemy::setVelocityX(rb2d, speed);
}

// Facing flag, scale and speed must change together: the throw reads the flag, the probes follow
// the scale and the walk follows the speed.
void Monkey::Flip() {
    facingRight = !facingRight;
    enemy::mirror(transform());
    speed = -speed;
}

// Only the horizontal distance counts: a hero far above or below is in range.
void Monkey::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const float d = std::fabs(hero->transform.position().x - transform().position().x);
    enemy::attackTimer(d, distanciaAtaque, intervaloAtaque, atacou, contagemIntervalo, time().delta(), [this] {
        startRoutine(ArrowTime(), "ArrowTime");
        startRoutine(AtkDelay(), "AtkDelay");
    });
}

// The facing is read when the shot leaves: a flip during the wind-up
// changes its side, and the monkey throws the way it faces even with the
// hero behind it.
Routine Monkey::ArrowTime() {
    if (Animator* a = anim.get()) a->setTrigger("Attacking");
    co_await seconds(0.8f);
    enemy::throwStraight(*this, arrowSpawn, ataque, facingRight);
}

Routine Monkey::AtkDelay() {
    // The shot leaves at 0.8 s and the hold ends at 1.2 s, so the monkey stands for another 0.4 s
    // after throwing. EnemyMovements() goes on setting the velocity, but the frozen x position
    // holds. Each call replaces the whole set of constraints, so afterwards the body has none,
    // whatever it began with.
    enemy::constrain(rb2d, Constraints::FreezePositionX);
    co_await seconds(1.2f);
    enemy::constrain(rb2d, Constraints::None);
}

// A touch of the hero stops the monkey too, without a throw.
void Monkey::onTriggerEnter(const Contact& other) {
    if (!ready_) return;
    if (other.tag == "Attack") {
        if (Animator* a = anim.get()) a->setTrigger("Hitted");
        // The animation and the stop come before the invulnerability check in DamageEnemy(), so a
        // hit that costs no health still halts the monkey.
        startRoutine(AtkDelay(), "AtkDelay");
        DamageEnemy();
    }
    if (other.tag == "Player") {
        if (Animator* a = anim.get()) a->setTrigger("Attacking");
        startRoutine(AtkDelay(), "AtkDelay");
    }
}

void Monkey::DamageEnemy() {
    if (!ready_ || invunerable) return;
    // Still set when the killing frame ends, so a second contact in that frame cannot drop the
    // item twice.
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health > 0) return;
    // Gone at the end of this frame: a shot still winding up is never thrown.
    stopRoutine("ArrowTime");
    enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

Routine Monkey::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.05 s after the 0.05 s flash: the next hit counts after about 0.55 s.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(Monkey) {
    t.field("bloodParticle", &Monkey::bloodParticle)
        .field("itemDrop", &Monkey::itemDrop)
        .field("health", &Monkey::health)
        .field("groundCheck", &Monkey::groundCheck)
        .field("wallCheck", &Monkey::wallCheck)
        .field("intervaloAtaque", &Monkey::intervaloAtaque)
        .field("contagemIntervalo", &Monkey::contagemIntervalo)
        .field("atacou", &Monkey::atacou)
        .field("distanciaAtaque", &Monkey::distanciaAtaque)
        .field("ataque", &Monkey::ataque)
        .field("player", &Monkey::player)
        .field("arrowSpawn", &Monkey::arrowSpawn)
        .field("Attacking", &Monkey::Attacking)
        .field("isAlive", &Monkey::isAlive)
        .field("invunerable", &Monkey::invunerable)
        .field("grounded", &Monkey::grounded)
        .field("wall", &Monkey::wall)
        .field("facingRight", &Monkey::facingRight)
        .field("raioValidaParede", &Monkey::raioValidaParede)
        .field("raioValidaChao", &Monkey::raioValidaChao)
        .field("speed", &Monkey::speed)
        .field("ground", &Monkey::ground)
        .field("fxHurt2", &Monkey::fxHurt2)
        .field("fxAttackArrow", &Monkey::fxAttackArrow);
    t.method("Flip", &Monkey::Flip).method("DamageEnemy", &Monkey::DamageEnemy);
    t.routine("ArrowTime", &Monkey::ArrowTime).routine("AtkDelay", &Monkey::AtkDelay).routine("DamageEffect", &Monkey::DamageEffect);
    t.require("groundCheck", &Monkey::groundCheck)
        .require("wallCheck", &Monkey::wallCheck)
        .require("ataque", &Monkey::ataque)
        .require("arrowSpawn", &Monkey::arrowSpawn)
        .requireInScene("player", &Monkey::player)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

/*
 * Patrols between walls and ledges and charges at a hero in reach. fixedUpdate() probes the
 * surroundings and applies the patrol speed; update() applies the charge speed and decides by
 * distance whether to charge, and the two share the body through `isMoving`. Flip keeps facing,
 * transform and both speeds in step. A hit takes health in DamageEnemy, while AtkDelay holds the
 * body in x and DamageEffect runs the flash and ends the invulnerability.
 */
#include "enemies/tatu.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void Tatu::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    cameraScript = enemy::findCamera(scene());
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    player = enemy::findHero(scene());
    sprite = gameObject().getComponent<SpriteRenderer>();
}

void Tatu::fixedUpdate() {
    if (ready_) Mova();
}

// The template's patrol rule; the patrol speed drives it only while not
// charging (the charge sets its own velocity every frame).
void Tatu::Mova() {
    grounded = enemy::probe(*this, groundCheck, raioValidaChao, ground);
    wall = enemy::probe(*this, wallCheck, raioValidaParede, ground);
    // Walls and ledges turn it during a charge too, since this test does not look at `isMoving`.
    if (wall || !grounded) Flip();
    // Runs after Flip, so at a wall the reversed speed applies in the same step. Over a ledge no
    // patrol velocity is set until a later probe finds ground again.
    if (grounded && !isMoving) enemy::setVelocityX(rb2d, speed);
}

// The charge follows last frame's wake test, so it starts one frame after
// the hero comes in reach and stops one frame after it leaves.
void Tatu::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const Vec3 at = transform().position(), target = hero->transform.position();
    const float d = enemy::distanceXY(target, at);
    // Called before `isMoving` is renewed, so it sees the previous frame's answer; moving it below
    // the assignment would make the charge start at once.
    AttackAnim();
    isMoving = d <= distanceAttack;
    if (!isMoving) return;
    if (enemy::mustTurn(target.x, at.x, facingRight)) Flip();
}

void Tatu::AttackAnim() {
    if (!isMoving) return;
    if (Animator* a = anim.get()) a->setTrigger("Attack");
    enemy::setVelocityX(rb2d, speed2);
}

// Mirrors the whole armadillo, probes included, and turns both speeds.
void Tatu::Flip() {
    facingRight = !facingRight;
    enemy::mirror(transform());
    // Both change sign even though only one drives the body at a time: speeds 2 and 5 become -2
    // and -5, so patrol and charge agree on the direction when one takes over from the other.
    speed = -speed;
    speed2 = -speed2;
}

void Tatu::onTriggerEnter(const Contact& other) {
    // Animation and stop come with every hit; DamageEnemy alone checks the invulnerability.
    if (!ready_ || other.tag != "Attack") return;
    if (Animator* a = anim.get()) a->setTrigger("Hitted");
    DamageEnemy();
    startRoutine(AtkDelay(), "AtkDelay");
}

Routine Tatu::AtkDelay() {
    enemy::constrain(rb2d, Constraints::FreezePositionX);
    co_await seconds(0.5f);
    enemy::constrain(rb2d, Constraints::None);
}

void Tatu::DamageEnemy() {
    if (invunerable) return;
    // Set before the routine starts and cleared as its last act, so one point at most is lost per
    // round of DamageEffect.
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health <= 0) enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

// Reverses the patrol speed only; a charge keeps its direction.
Routine Tatu::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.05 s after the 0.05 s flash: about 0.55 s of invulnerability in all.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(Tatu) {
    t.field("bloodParticle", &Tatu::bloodParticle)
        .field("itemDrop", &Tatu::itemDrop)
        .field("fxHurt2", &Tatu::fxHurt2)
        .field("health", &Tatu::health)
        .field("distanceAttack", &Tatu::distanceAttack)
        .field("speed", &Tatu::speed)
        .field("speed2", &Tatu::speed2)
        .field("invunerable", &Tatu::invunerable)
        .field("isMoving", &Tatu::isMoving)
        .field("grounded", &Tatu::grounded)
        .field("wall", &Tatu::wall)
        .field("facingRight", &Tatu::facingRight)
        .field("raioValidaChao", &Tatu::raioValidaChao)
        .field("raioValidaParede", &Tatu::raioValidaParede)
        .field("viradoParaDireita", &Tatu::viradoParaDireita)
        .field("groundCheck", &Tatu::groundCheck)
        .field("wallCheck", &Tatu::wallCheck)
        .field("ground", &Tatu::ground);
    t.method("Flip", &Tatu::Flip).method("DamageEnemy", &Tatu::DamageEnemy);
    t.routine("AtkDelay", &Tatu::AtkDelay).routine("DamageEffect", &Tatu::DamageEffect);
    t.require("bloodParticle", &Tatu::bloodParticle)
        .require("itemDrop", &Tatu::itemDrop)
        .require("groundCheck", &Tatu::groundCheck)
        .require("wallCheck", &Tatu::wallCheck)
        .requireObject("Main Camera", "Camera")
        .requireObject("Player", "Player");
}

}  // namespace canopy::game

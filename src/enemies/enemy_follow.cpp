/*
 * Walks along the ground towards the hero while the hero is within distanceAttack. The frame
 * update measures the distance, stores the answer in isMoving and turns the sprite; the fixed step
 * then writes speed as the horizontal velocity. Direction therefore rests on the sign of speed,
 * which Flip keeps in step with the sprite's flipX. A hit reverses that sign for a moment, so the
 * enemy backs off while it flashes red.
 */
#include "enemies/enemy_follow.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void EnemyFollow::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
    player = enemy::findHero(scene());
}

// Awake while the hero is within reach; then it turns to face the hero
// (never with the hero straight above or below).
void EnemyFollow::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const Vec3 at = transform().position(), target = hero->transform.position();
    // Uses height as well as width: a hero 3 across and 4 above is 5 away, and a distanceAttack of
    // 4 leaves the enemy idle.
    isMoving = enemy::distanceXY(target, at) <= distanceAttack;
    if (!isMoving) return;
    const SpriteRenderer* s = sprite.get();
    // An unset flipX counts as facing right, so the starting speed must be positive with flipX
    // unset and negative with it set; otherwise the enemy walks away from the hero.
    if (enemy::mustTurn(target.x, at.x, s && s->flipX)) Flip();
}

void EnemyFollow::fixedUpdate() {
    // Out of reach nothing is written, so the body keeps whatever velocity physics leaves it;
    // there is no explicit stop.
    if (ready_ && isMoving) enemy::setVelocityX(rb2d, speed);
}

// Both toggles belong together: the sprite shows the facing, and the sign of speed carries the
// body the same way.
void EnemyFollow::Flip() {
    if (SpriteRenderer* s = sprite.get()) s->flipX = !s->flipX;
    speed = -speed;
}

void EnemyFollow::onTriggerEnter(const Contact& other) {
    if (ready_ && other.tag == "Attack") DamageEnemy();
}

void EnemyFollow::DamageEnemy() {
    if (invunerable) return;
    // Set before the effect starts; DamageEffect is the one place in this class that clears it.
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health <= 0) enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

Routine EnemyFollow::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    // The value before the hit is kept and put back after 0.05 s, so the recoil does not become a
    // lasting turn.
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Adds about 0.5 s of invulnerability after the flash, in ten waits; a hit during this time is
    // ignored.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(EnemyFollow) {
    t.field("isMoving", &EnemyFollow::isMoving)
        .field("distanceAttack", &EnemyFollow::distanceAttack)
        .field("bloodParticle", &EnemyFollow::bloodParticle)
        .field("itemDrop", &EnemyFollow::itemDrop)
        .field("health", &EnemyFollow::health)
        .field("groundCheck", &EnemyFollow::groundCheck)
        .field("wallCheck", &EnemyFollow::wallCheck)
        .field("Attacking", &EnemyFollow::Attacking)
        .field("isAlive", &EnemyFollow::isAlive)
        .field("invunerable", &EnemyFollow::invunerable)
        .field("grounded", &EnemyFollow::grounded)
        .field("wall", &EnemyFollow::wall)
        .field("facingRight", &EnemyFollow::facingRight)
        .field("raioValidaParede", &EnemyFollow::raioValidaParede)
        .field("raioValidaChao", &EnemyFollow::raioValidaChao)
        .field("speed", &EnemyFollow::speed)
        .field("ground", &EnemyFollow::ground)
        .field("fxHurt2", &EnemyFollow::fxHurt2);
    t.method("Flip", &EnemyFollow::Flip).method("DamageEnemy", &EnemyFollow::DamageEnemy);
    t.routine("DamageEffect", &EnemyFollow::DamageEffect);
    // The ground and wall markers are left out because no code here probes with them; leaving them
    // empty does not stop the enemy.
    t.require("bloodParticle", &EnemyFollow::bloodParticle)
        .require("itemDrop", &EnemyFollow::itemDrop)
        .requireObject("Main Camera", "Camera")
        .requireObject("Player", "Player");
}

}  // namespace canopy::game

/*
 * Chases the hero by moving the object's own position, in any direction, once the hero is within
 * distanceAttack. The frame update decides and the fixed step acts: update sets isMoving and the
 * facing, and fixedUpdate reads isMoving to take the next step of the glide. Hits run beside this
 * through DamageEnemy, which starts the flash and, at zero health, leaves blood and a drop. Both
 * halves need the hero handle that awake looks up.
 */
#include "enemies/enemy_controller.h"

#include <cmath>

#include "enemies/enemy_steps.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void EnemyController::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cameraScript = enemy::findCamera(scene());
    player = enemy::findHero(scene());
}

// Awake while the hero is within reach; then it turns to face the hero
// (never with the hero straight above or below).
void EnemyController::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const Vec3 at = transform().position(), target = hero->transform.position();
    // Measured afresh each frame, so a hero who moves out of reach stops the glide; a distance
    // exactly equal to distanceAttack still counts as within reach.
    isMoving = enemy::distanceXY(target, at) <= distanceAttack;
    if (!isMoving) return;
    const SpriteRenderer* s = sprite.get();
    // Flip toggles flipX, so the next frame finds the facing right and does not turn again. A
    // missing sprite reads as an unset flag.
    if (enemy::mustTurn(target.x, at.x, s && s->flipX)) Flip();
}

// The glide moves the object itself, not the body's velocity, so the speed's
// sign (and its reversal when hit) does not change where it goes.
void EnemyController::fixedUpdate() {
    // The hero is looked up again here, since isMoving may date from an earlier frame in which the
    // handle was still valid.
    const GameObject* hero = player.get();
    if (!ready_ || !isMoving || !hero) return;
    // Scaled by the fixed step to make speed a distance per second: a speed of -4 with a step of
    // 0.02 s moves 0.08.
    const float step = std::fabs(speed) * time().fixedDeltaTime;
    transform().setPosition(moveTowards(transform().position(), hero->transform.position(), step));
}

void EnemyController::Flip() {
    if (SpriteRenderer* s = sprite.get()) s->flipX = !s->flipX;
    speed = -speed;
}

void EnemyController::onTriggerEnter(const Contact& other) {
    if (ready_ && other.tag == "Attack") DamageEnemy();
}

void EnemyController::DamageEnemy() {
    // Hits during the flash and the wait after it cost nothing; DamageEffect clears the flag.
    if (invunerable) return;
    invunerable = true;
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    // With health 1, this hit brings it to 0 and the enemy dies; a health that starts at 0 also
    // dies on the first hit.
    if (health <= 0) enemy::dieDropping(*this, fxHurt2, bloodParticle, itemDrop);
}

Routine EnemyController::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // The colour is already back to white, but ten more waits of 0.05 s keep the enemy
    // invulnerable, about 0.55 s in all.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

CANOPY_REFLECT(EnemyController) {
    t.field("bloodParticle", &EnemyController::bloodParticle)
        .field("itemDrop", &EnemyController::itemDrop)
        .field("fxHurt2", &EnemyController::fxHurt2)
        .field("health", &EnemyController::health)
        .field("distanceAttack", &EnemyController::distanceAttack)
        .field("speed", &EnemyController::speed)
        .field("invunerable", &EnemyController::invunerable)
        .field("isMoving", &EnemyController::isMoving);
    t.method("Flip", &EnemyController::Flip).method("DamageEnemy", &EnemyController::DamageEnemy);
    t.routine("DamageEffect", &EnemyController::DamageEffect);
    // Hero and camera are required by object name, so renaming either in the scene leaves this
    // enemy standing still.
    t.require("bloodParticle", &EnemyController::bloodParticle)
        .require("itemDrop", &EnemyController::itemDrop)
        .requireObject("Main Camera", "Camera")
        .requireObject("Player", "Player");
}

}  // namespace canopy::game

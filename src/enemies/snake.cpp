#include "enemies/snake.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void Snake::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    bc2D = gameObject().getComponent<BoxCollider>();
    cameraScript = enemy::findCamera(scene());
    enemy::showBar(barrasHp, false);
    atualHealth = health;
    if (GameObject* fill = hpBar.get()) fill->transform.setLocalScale({1, 1, 1});
}

void Snake::fixedUpdate() {
    if (ready_) EnemyMovements();
}

// The patrol rule: turn at a wall or where the ground ends, whichever way
// the snake faces, and walk only while the front foot is over ground.
void Snake::EnemyMovements() {
    grounded = enemy::probe(*this, groundCheck, raioValidaChao, ground);
    wall = enemy::probe(*this, wallCheck, raioValidaParede, ground);
    if (wall || !grounded) Flip();
    if (!grounded) return;  // in the air: physics keeps the velocity
    enemy::setVelocityX(rb2d, speed);
}

void Snake::Flip() {
    facingRight = !facingRight;
    enemy::mirror(transform());
    speed = -speed;
}

void Snake::onTriggerEnter(const Contact& other) {
    if (!ready_ || other.tag != "Attack") return;
    // Sound, animation and the short stop come with every contact, also
    // while invulnerable or dying; only the damage is guarded.
    SoundManager::play(engine(), fxHurt1);
    if (Animator* a = anim.get()) a->setTrigger("Hitted");
    startRoutine(AtkDelay(), "AtkDelay");
    DamageEnemy();
}

Routine Snake::AtkDelay() {
    enemy::constrain(rb2d, Constraints::FreezePositionX);
    co_await seconds(0.5f);
    enemy::constrain(rb2d, Constraints::None);
}

void Snake::DamageEnemy() {
    if (invunerable) return;
    invunerable = true;
    atualHealth -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    percVida = enemy::showHealth(hpBar, atualHealth, health);
    if (atualHealth > 0) return;

    // Death: the flash, bar, push and shake of this hit still play out.
    SoundManager::play(engine(), fxHurt2);
    startRoutine("Loot");
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    if (BoxCollider* box = bc2D.get()) box->setEnabled(false);
    enemy::constrain(rb2d, Constraints::FreezePositionY);
    // Still invulnerable until then, so no later hit counts.
    scene().destroy(gameObject(), 0.2f);
}

Routine Snake::DamageEffect() {
    enemy::showBar(barrasHp, true);
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;  // backs off for a moment
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.03f);
    invunerable = false;
    co_await seconds(1.0f);
    // An earlier hit's flash may hide the bar while a later one still runs.
    enemy::showBar(barrasHp, false);
}

Routine Snake::Loot() { co_await enemy::dropLoot(*this, loots); }

CANOPY_REFLECT(Snake) {
    t.field("bloodParticle", &Snake::bloodParticle)
        .field("loots", &Snake::loots)
        .field("health", &Snake::health)
        .field("atualHealth", &Snake::atualHealth)
        .field("barrasHp", &Snake::barrasHp)
        .field("hpBar", &Snake::hpBar)
        .field("percVida", &Snake::percVida)
        .field("groundCheck", &Snake::groundCheck)
        .field("wallCheck", &Snake::wallCheck)
        .field("Attacking", &Snake::Attacking)
        .field("isAlive", &Snake::isAlive)
        .field("invunerable", &Snake::invunerable)
        .field("grounded", &Snake::grounded)
        .field("wall", &Snake::wall)
        .field("facingRight", &Snake::facingRight)
        .field("raioValidaParede", &Snake::raioValidaParede)
        .field("raioValidaChao", &Snake::raioValidaChao)
        .field("speed", &Snake::speed)
        .field("ground", &Snake::ground)
        .field("fxHurt1", &Snake::fxHurt1)
        .field("fxHurt2", &Snake::fxHurt2);
    t.method("Flip", &Snake::Flip).method("DamageEnemy", &Snake::DamageEnemy);
    t.routine("AtkDelay", &Snake::AtkDelay).routine("DamageEffect", &Snake::DamageEffect).routine("Loot", &Snake::Loot);
    t.require("bloodParticle", &Snake::bloodParticle)
        .require("loots", &Snake::loots, 2)
        .require("barrasHp", &Snake::barrasHp)
        .require("hpBar", &Snake::hpBar)
        .require("groundCheck", &Snake::groundCheck)
        .require("wallCheck", &Snake::wallCheck)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

/*
 * Runs a standing thrower with its own health bar. update() passes the horizontal distance to
 * attackTimer, which starts ThrowDelay(); after the wind-up that routine copies the ball at
 * throwPoint and gives it a launch velocity. An "Attack" contact goes to DamageEnemy(), which
 * takes health, starts DamageEffect() and, at zero, begins the loot and the delayed removal.
 * DamageEnemy() sets invunerable and DamageEffect() clears it, so hits in between cost nothing.
 */
#include "enemies/monkey_white.h"

#include <cmath>

#include "enemies/attack_timer.h"
#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void MonkeyWhite::awake() {
    ready_ = enemy::ready(*this);
    // Leaves before the bar is touched: with a required reference missing, the bar stays as the
    // scene has it, and update(), contacts and hits all return at once.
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

// No patrol and no turning: only its body moves it (gravity, the hit push).
void MonkeyWhite::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const float d = std::fabs(hero->transform.position().x - transform().position().x);
    enemy::attackTimer(d, distanciaAtaque, intervaloAtaque, atacou, contagemIntervalo, time().delta(),
                       [this] { startRoutine(ThrowDelay(), "ThrowDelay"); });
}

Routine MonkeyWhite::ThrowDelay() {
    if (Animator* a = anim.get()) a->setTrigger("Attacking");
    co_await seconds(0.8f);
    // Looked up after the wait, so the ball starts where throwPoint is at that moment, and a point
    // lost during the wind-up gives no ball. The sound below plays either way.
    const GameObject* at = throwPoint.get();
    GameObject* ball = at ? enemy::spawnCopy(scene(), ataque, at->transform.position()) : nullptr;
    SoundManager::play(engine(), fxAttackArrow);
    if (ball)
        if (Rigidbody* body = ball->getComponent<Rigidbody>()) body->setVelocity({xVelo, yVelo});
}

void MonkeyWhite::onTriggerEnter(const Contact& other) {
    if (!ready_ || other.tag != "Attack") return;
    // Comes before the invulnerability check in DamageEnemy(), so a hit that costs nothing is
    // still heard.
    SoundManager::play(engine(), fxHurt1);
    DamageEnemy();
}

void MonkeyWhite::DamageEnemy() {
    if (!ready_ || invunerable) return;
    invunerable = true;
    atualHealth -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    // health keeps the maximum: with health 4, the first hit leaves atualHealth 3 and percVida 3 /
    // 4 = 0.75.
    percVida = enemy::showHealth(hpBar, atualHealth, health);
    if (atualHealth > 0) return;

    // Death: a throw still winding up is lost with the monkey.
    SoundManager::play(engine(), fxHurt2);
    startRoutine("Loot");
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    if (BoxCollider* box = bc2D.get()) box->setEnabled(false);
    // The box is off, so without the frozen height the monkey could fall through the floor in its
    // last 0.2 s.
    enemy::constrain(rb2d, Constraints::FreezePositionY);
    scene().destroy(gameObject(), 0.2f);
}

Routine MonkeyWhite::DamageEffect() {
    enemy::showBar(barrasHp, true);
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.03 s end the invulnerability about 0.35 s after the hit, later than the
    // removal at 0.2 s, so the death does not start twice. The bar stays one second longer, until
    // about 1.35 s.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.03f);
    invunerable = false;
    co_await seconds(1.0f);
    enemy::showBar(barrasHp, false);
}

Routine MonkeyWhite::Loot() { co_await enemy::dropLoot(*this, loots); }

CANOPY_REFLECT(MonkeyWhite) {
    t.field("bloodParticle", &MonkeyWhite::bloodParticle)
        .field("loots", &MonkeyWhite::loots)
        .field("throwPoint", &MonkeyWhite::throwPoint)
        .field("xVelo", &MonkeyWhite::xVelo)
        .field("yVelo", &MonkeyWhite::yVelo)
        .field("health", &MonkeyWhite::health)
        .field("atualHealth", &MonkeyWhite::atualHealth)
        .field("barrasHp", &MonkeyWhite::barrasHp)
        .field("hpBar", &MonkeyWhite::hpBar)
        .field("percVida", &MonkeyWhite::percVida)
        .field("intervaloAtaque", &MonkeyWhite::intervaloAtaque)
        .field("contagemIntervalo", &MonkeyWhite::contagemIntervalo)
        .field("atacou", &MonkeyWhite::atacou)
        .field("distanciaAtaque", &MonkeyWhite::distanciaAtaque)
        .field("ataque", &MonkeyWhite::ataque)
        .field("player", &MonkeyWhite::player)
        .field("Attacking", &MonkeyWhite::Attacking)
        .field("isAlive", &MonkeyWhite::isAlive)
        .field("invunerable", &MonkeyWhite::invunerable)
        .field("speed", &MonkeyWhite::speed)
        .field("fxHurt1", &MonkeyWhite::fxHurt1)
        .field("fxHurt2", &MonkeyWhite::fxHurt2)
        .field("fxAttackArrow", &MonkeyWhite::fxAttackArrow);
    t.method("DamageEnemy", &MonkeyWhite::DamageEnemy);
    t.routine("ThrowDelay", &MonkeyWhite::ThrowDelay)
        .routine("DamageEffect", &MonkeyWhite::DamageEffect)
        .routine("Loot", &MonkeyWhite::Loot);
    // dropLoot picks between loots[0] and loots[1], hence the minimum of two entries.
    t.require("bloodParticle", &MonkeyWhite::bloodParticle)
        .require("loots", &MonkeyWhite::loots, 2)
        .require("throwPoint", &MonkeyWhite::throwPoint)
        .require("barrasHp", &MonkeyWhite::barrasHp)
        .require("hpBar", &MonkeyWhite::hpBar)
        .require("ataque", &MonkeyWhite::ataque)
        .requireInScene("player", &MonkeyWhite::player)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

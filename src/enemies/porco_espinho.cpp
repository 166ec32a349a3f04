/*
 * Runs an attacker that stays put, takes hits and dies. awake() gathers the components and sets
 * ready_, without which update() and onTriggerEnter() do nothing. update() sets off the attack
 * animation by the hero's distance and a timer, while onTriggerEnter() passes hits on to
 * DamageEnemy(). That method sets invunerable and its DamageEffect() routine clears it later, so
 * one hit's flash must be over before the next hit counts.
 */
#include "enemies/porco_espinho.h"

#include <cmath>

#include "enemies/enemy_steps.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void PorcoEspinho::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    cc2D = gameObject().getComponent<CircleCollider>();
    pc2D = gameObject().getComponent<PolygonCollider>();
    cameraScript = enemy::findCamera(scene());
    enemy::showBar(barrasHp, false);
    // The designer's health is the maximum, so any stored atualHealth is overwritten here, and the
    // fill is scaled to full to match.
    atualHealth = health;
    if (GameObject* fill = hpBar.get()) fill->transform.setLocalScale({1, 1, 1});
}

// Only the horizontal distance counts. The interval is counted from the
// attack's own frame and runs out even if the hero has left.
void PorcoEspinho::update() {
    const GameObject* hero = player.get();
    if (!ready_ || !hero) return;
    const float dx = std::fabs(hero->transform.position().x - transform().position().x);
    if (!atacou) {
        if (dx > distanciaAtaque) return;
        if (Animator* a = anim.get()) a->setTrigger("Attacking");
        atacou = true;
    }
    // With an interval of 2 and frames of 0.5 s, an attack on frame 1 counts 0.5, 1, 1.5 and 2 by
    // frame 4, so frame 5 is the earliest for the next one.
    contagemIntervalo += time().delta();
    if (contagemIntervalo >= intervaloAtaque) {
        atacou = false;
        contagemIntervalo = 0;
    }
}

void PorcoEspinho::onTriggerEnter(const Contact& other) {
    if (!ready_ || other.tag != "Attack") return;
    SoundManager::play(engine(), fxHurt1);
    DamageEnemy();
}

void PorcoEspinho::DamageEnemy() {
    if (invunerable) return;
    invunerable = true;
    atualHealth -= 1;
    // Started before the death test, so the last hit flashes and shows the bar too.
    startRoutine(DamageEffect(), "DamageEffect");
    percVida = enemy::showHealth(hpBar, atualHealth, health);
    if (atualHealth > 0) return;

    SoundManager::play(engine(), fxHurt2);
    // Started by name, so the text has to match the routine registered as "Loot" below.
    startRoutine("Loot");
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    if (PolygonCollider* p = pc2D.get()) p->setEnabled(false);
    if (CircleCollider* c = cc2D.get()) c->setEnabled(false);
    // With both colliders off no ground holds the body up, so its height is frozen until it is
    // removed.
    enemy::constrain(rb2d, Constraints::FreezePositionY);
    scene().destroy(gameObject(), 0.2f);
}

Routine PorcoEspinho::DamageEffect() {
    enemy::showBar(barrasHp, true);
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    // Restored while invunerable is still set, so a second hit cannot save the reversed speed as
    // the normal one.
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.03 s after the 0.05 s flash give about 0.35 s of invulnerability. A fatal hit
    // removes the object after 0.2 s, so its death cannot begin twice.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.03f);
    invunerable = false;
    co_await seconds(1.0f);
    enemy::showBar(barrasHp, false);
}

Routine PorcoEspinho::Loot() { co_await enemy::dropLoot(*this, loots); }

CANOPY_REFLECT(PorcoEspinho) {
    t.field("bloodParticle", &PorcoEspinho::bloodParticle)
        .field("loots", &PorcoEspinho::loots)
        .field("intervaloAtaque", &PorcoEspinho::intervaloAtaque)
        .field("contagemIntervalo", &PorcoEspinho::contagemIntervalo)
        .field("atacou", &PorcoEspinho::atacou)
        .field("distanciaAtaque", &PorcoEspinho::distanciaAtaque)
        .field("player", &PorcoEspinho::player)
        .field("health", &PorcoEspinho::health)
        .field("atualHealth", &PorcoEspinho::atualHealth)
        .field("barrasHp", &PorcoEspinho::barrasHp)
        .field("hpBar", &PorcoEspinho::hpBar)
        .field("percVida", &PorcoEspinho::percVida)
        .field("Attacking", &PorcoEspinho::Attacking)
        .field("isAlive", &PorcoEspinho::isAlive)
        .field("invunerable", &PorcoEspinho::invunerable)
        .field("speed", &PorcoEspinho::speed)
        .field("ground", &PorcoEspinho::ground)
        .field("fxHurt1", &PorcoEspinho::fxHurt1)
        .field("fxHurt2", &PorcoEspinho::fxHurt2);
    t.method("DamageEnemy", &PorcoEspinho::DamageEnemy);
    t.routine("DamageEffect", &PorcoEspinho::DamageEffect).routine("Loot", &PorcoEspinho::Loot);
    t.require("bloodParticle", &PorcoEspinho::bloodParticle)
        .require("loots", &PorcoEspinho::loots, 2)
        .requireInScene("player", &PorcoEspinho::player)
        .require("barrasHp", &PorcoEspinho::barrasHp)
        .require("hpBar", &PorcoEspinho::hpBar)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

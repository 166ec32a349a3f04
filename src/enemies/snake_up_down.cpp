/*
 * Handles hits on a snake that has no movement code of its own. A contact tagged "Attack" plays a
 * sound and goes to DamageEnemy, which takes one point, starts the flash and updates the bar; at
 * zero health it also starts the loot, the blood and the delayed removal. DamageEffect ends the
 * invulnerability and later hides the bar.
 */
#include "enemies/snake_up_down.h"

#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void SnakeUpDown::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    sprite = gameObject().getComponent<SpriteRenderer>();
    bc2D = gameObject().getComponent<BoxCollider>();
    cameraScript = enemy::findCamera(scene());
    enemy::showBar(barrasHp, false);
    // Health starts full on waking, whatever value `atualHealth` was given in the data; the fill
    // is reset to match.
    atualHealth = health;
    if (GameObject* fill = hpBar.get()) fill->transform.setLocalScale({1, 1, 1});
}

void SnakeUpDown::onTriggerEnter(const Contact& other) {
    if (!ready_ || other.tag != "Attack") return;
    // Plays on every hit, also on those DamageEnemy then ignores.
    SoundManager::play(engine(), fxHurt1);
    DamageEnemy();
}

void SnakeUpDown::DamageEnemy() {
    if (invunerable) return;
    invunerable = true;
    atualHealth -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    percVida = enemy::showHealth(hpBar, atualHealth, health);
    if (atualHealth > 0) return;

    SoundManager::play(engine(), fxHurt2);
    // Started by name, so the string must match the routine registered under CANOPY_REFLECT.
    startRoutine("Loot");
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    // The object stays for another 0.2 s; without its collider it takes no more hits in that time.
    if (BoxCollider* box = bc2D.get()) box->setEnabled(false);
    scene().destroy(gameObject(), 0.2f);
}

Routine SnakeUpDown::DamageEffect() {
    enemy::showBar(barrasHp, true);
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    enemy::tint(sprite, Color::red());
    co_await seconds(0.05f);
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.03 s: invulnerability ends about 0.35 s after the hit, and the bar goes a
    // second later.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.03f);
    invunerable = false;
    co_await seconds(1.0f);
    enemy::showBar(barrasHp, false);
}

Routine SnakeUpDown::Loot() { co_await enemy::dropLoot(*this, loots); }

CANOPY_REFLECT(SnakeUpDown) {
    t.field("bloodParticle", &SnakeUpDown::bloodParticle)
        .field("loots", &SnakeUpDown::loots)
        .field("invunerable", &SnakeUpDown::invunerable)
        .field("health", &SnakeUpDown::health)
        .field("atualHealth", &SnakeUpDown::atualHealth)
        .field("barrasHp", &SnakeUpDown::barrasHp)
        .field("hpBar", &SnakeUpDown::hpBar)
        .field("percVida", &SnakeUpDown::percVida)
        .field("fxHurt1", &SnakeUpDown::fxHurt1)
        .field("fxHurt2", &SnakeUpDown::fxHurt2);
    t.method("DamageEnemy", &SnakeUpDown::DamageEnemy);
    t.routine("DamageEffect", &SnakeUpDown::DamageEffect).routine("Loot", &SnakeUpDown::Loot);
    t.require("bloodParticle", &SnakeUpDown::bloodParticle)
        .require("loots", &SnakeUpDown::loots, 2)
        .require("barrasHp", &SnakeUpDown::barrasHp)
        .require("hpBar", &SnakeUpDown::hpBar)
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

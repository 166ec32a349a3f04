/*
 * Keeps the boss's health and turns its loss into the end of the fight. A contact tagged "Attack"
 * leads to DamageEnemy(), which takes one health, starts the flash, redraws the bar and, at zero,
 * sets off the whole death in one call: loot, blood, arena tiles, exit routines and the delayed
 * removal. DamageEnemy() sets invunerable and DamageEffect() clears it, so hits that come in
 * between cost nothing.
 */
#include "enemies/hp_bar.h"

#include "enemies/bosses_trigger.h"
#include "enemies/enemy_steps.h"
#include "enemies/tile_set_destroy.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void HpBar::awake() {
    if (GameObject* arena = scene().find("ChaoColisaoBoss")) tsd = arena->getComponent<TileSetDestroy>();
    rb2d = gameObject().getComponent<Rigidbody>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    bc2D = gameObject().getComponent<BoxCollider>();
    cameraScript = enemy::findCamera(scene());
    // Shown from the start, and never hidden while the boss lives.
    enemy::showBar(barrasHp, true);
    // health stays the maximum that the bar is measured against; hits lower atualHealth, and any
    // value the designer gave that field is overwritten here.
    atualHealth = health;
    if (GameObject* fill = hpBar.get()) fill->transform.setLocalScale({1, 1, 1});
}

// No sound, no animation and no stop: a hit while invulnerable does nothing.
void HpBar::onTriggerEnter(const Contact& other) {
    if (other.tag == "Attack") DamageEnemy();
}

void HpBar::DamageEnemy() {
    if (invunerable) return;
    invunerable = true;
    atualHealth -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    percVida = enemy::showHealth(hpBar, atualHealth, health);
    if (atualHealth > 0) return;

    SoundManager::play(engine(), fxHurt2);
    startRoutine("Loot");
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    if (BoxCollider* box = bc2D.get()) box->setEnabled(false);
    // With its box off the boss could sink through the floor, so its height is frozen for the time
    // it has left.
    enemy::constrain(rb2d, Constraints::FreezePositionY);
    // The arena's tiles give way in this same frame.
    if (TileSetDestroy* arena = tsd.get()) arena->BossFaleceu();
    else logError("HpBar \"" + gameObject().name + "\": no TileSetDestroy on an object named \"ChaoColisaoBoss\"");
    // The level's exit after the boss: every BossesTrigger of the arena
    // begins its closing routine, which checks the boss's health itself.
    for (BossesTrigger* exit : scene().findObjectsOfType<BossesTrigger>()) exit->startRoutine("Died");
    // The delay keeps the Loot routine alive for a few drops: at one every 0.1 s, a roll of four
    // cannot finish within 0.2 s.
    scene().destroy(gameObject(), 0.2f);
}

Routine HpBar::DamageEffect() {
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    // Ten waits of 0.03 s: with the 0.05 s above, the next hit counts after about 0.35 s. That is
    // longer than the 0.2 s between death and removal, so the death steps do not run twice.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.03f);
    invunerable = false;
    co_await seconds(1.0f);
}

Routine HpBar::Loot() { co_await enemy::dropLoot(*this, loots); }

CANOPY_REFLECT(HpBar) {
    t.field("bloodParticle", &HpBar::bloodParticle)
        .field("loots", &HpBar::loots)
        .field("health", &HpBar::health)
        .field("atualHealth", &HpBar::atualHealth)
        .field("barrasHp", &HpBar::barrasHp)
        .field("hpBar", &HpBar::hpBar)
        .field("percVida", &HpBar::percVida)
        .field("invunerable", &HpBar::invunerable)
        .field("grounded", &HpBar::grounded)
        .field("wall", &HpBar::wall)
        .field("facingRight", &HpBar::facingRight)
        .field("speed", &HpBar::speed)
        .field("fxHurt2", &HpBar::fxHurt2);
    t.method("DamageEnemy", &HpBar::DamageEnemy);
    t.routine("DamageEffect", &HpBar::DamageEffect).routine("Loot", &HpBar::Loot);
    t.require("bloodParticle", &HpBar::bloodParticle)
        .require("loots", &HpBar::loots, 2)
        .require("barrasHp", &HpBar::barrasHp)
        .require("hpBar", &HpBar::hpBar)
        .requireObject("ChaoColisaoBoss", "TileSetDestroy")
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

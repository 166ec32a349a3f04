// The hero's life and mana: hits, the flash, death and the reload, potions
// and upgrades.
#include "engine/core/engine.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "player/hero_steps.h"
#include "player/hud.h"
#include "player/player.h"

namespace canopy::game {

void Player::DamagePlayer() { damage(false); }
void Player::DamagePlayerInstantDeath() { damage(true); }

void Player::damage(bool instantDeath) {
    if (invunerable) return;
    invunerable = true;
    health = instantDeath ? 0 : health - 1;
    startRoutine(DamageEffect(), "DamageEffect");
    SoundManager::play(engine(), fxHurt);
    if (health < 0) return;  // a hit on a hero already dead: the bar stays as it is
    HUD::refresh(engine(), health);
    if (health > 0) return;
    isAlive = false;
    if (Animator* a = anim.get()) a->setTrigger("Death");
    if (Rigidbody* body = rb2d.get()) body->setVelocity({0, 0});
    mana = 1;
    HUDMana::refresh(engine(), 1);
    invoke("ReloadLevel", 3.0f);
}

Routine Player::DamageEffect() { return hero::damageFlash(cameraScript, sprite, invunerable); }

void Player::ReloadLevel() { hero::reloadLevel(engine()); }

void Player::PlayerHP() {
    if (health > 2) return;
    health += 1;
    HUD::refresh(engine(), health);
}

void Player::PlayerMana() {
    mana = 5;
    HUDMana::refresh(engine(), 5);
}

void Player::AtualizaLifeUpdate() {
    if (health >= 4) HUD::refresh(engine(), health);
}

void Player::AtualizaManaUpdate() {
    if (mana >= 6) HUDMana::refresh(engine(), mana);
}

}  // namespace canopy::game

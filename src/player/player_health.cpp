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
    if (!hero::hurt(*this, invunerable, health, instantDeath ? 0 : health - 1, fxHurt)) return;
    hero::die(isAlive, anim.get(), rb2d.get());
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

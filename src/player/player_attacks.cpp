// The hero's punch and arrows.
#include "engine/core/engine.h"
#include "game/sound_manager.h"
#include "player/hud.h"
#include "player/player.h"

namespace canopy::game {

void Player::Attack() {
    if (!isAlive) return;
    SoundManager::play(engine(), fxAttack);
    if (Animator* a = anim.get()) a->setTrigger("Punch");
    nextAttack = gameTime() + attackRate;
}

void Player::AttackDefault() {
    if (gameTime() > nextAttack) Attack();
}

void Player::ArrowAttack() {
    if (!(gameTime() > nextFire)) return;
    mana -= 1;
    HUDMana::refresh(engine(), mana);
    if (mana <= 0) {
        // Out of mana: the arrow template goes dark until the next arrow.
        if (GameObject* t = bulletObject.get()) t->setActive(false);
        mana = 1;
        return;
    }
    if (mana == 1) return;  // the point is spent, no arrow
    startRoutine(ArrowTime(), "ArrowTime");
    if (Animator* a = anim.get()) a->setTrigger("Arrow");
    if (GameObject* t = bulletObject.get()) t->setActive(true);
    nextFire = gameTime() + fireRate;
}

Routine Player::ArrowTime() {
    co_await seconds(0.5f);
    GameObject* spawn = arrowSpawn.get();
    GameObject* arrow = bulletObject.get();
    if (!spawn || !arrow) co_return;  // an unset spawn point or template fails this arrow only
    const Vec3 at = spawn->transform.position();
    const float x = transform().position().x + (facingRight ? 0.55f : -0.55f);
    spawn->transform.setPosition({x, at.y, at.z});
    GameObject& copy = scene().instantiate(*arrow, spawn->transform.position(), spawn->transform.eulerAngles());
    if (!facingRight) copy.transform.setEulerAngles({0, 180, 0});
    SoundManager::play(engine(), fxAttackArrow);
}

}  // namespace canopy::game

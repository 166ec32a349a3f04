#include "enemies/tucano.h"

#include <cmath>

#include "enemies/enemy_steps.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/sound_manager.h"
#include "player/camera.h"

namespace canopy::game {

void Tucano::awake() {
    ready_ = enemy::ready(*this);
    if (!ready_) return;
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
    sprite = gameObject().getComponent<SpriteRenderer>();
    player = enemy::findHero(scene());
    cameraScript = enemy::findCamera(scene());
    enemy::showBar(barrasHp, false);
    atualHealth = health;
    if (GameObject* fill = hpBar.get()) fill->transform.setLocalScale({1, 1, 1});
    pc2D = gameObject().getComponent<PolygonCollider>();
}

float Tucano::PlayerDistance() const {
    const GameObject* hero = player.get();
    return hero ? enemy::distanceXY(hero->transform.position(), transform().position()) : INFINITY;
}

// Both animation triggers are set anew on every frame of their condition.
void Tucano::update() {
    if (!ready_) return;
    isMoving = PlayerDistance() <= distanceAttack;
    if (isMoving)
        if (Animator* a = anim.get()) a->setTrigger("FlyingAttack");
    // Unflipped (as drawn, facing right) with the hero to its right, flipped
    // with the hero to its left; straight above or below, it keeps its side.
    const GameObject* hero = player.get();
    const SpriteRenderer* s = sprite.get();
    if (hero && s) {
        const float heroX = hero->transform.position().x, ownX = transform().position().x;
        if ((heroX > ownX && s->flipX) || (heroX < ownX && !s->flipX)) Flip();
    }
    if (!isMoving)
        if (Animator* a = anim.get()) a->setTrigger("FlyingIdle");
}

void Tucano::Flip() {
    if (SpriteRenderer* s = sprite.get()) s->flipX = !s->flipX;
    speed = -speed;
}

void Tucano::fixedUpdate() {
    if (ready_) Mova();
}

// Straight at the hero, stopping on it; the position is set, the body gets
// no velocity from the chase.
void Tucano::Mova() {
    const GameObject* hero = player.get();
    if (!isMoving || !hero) return;
    transform().setPosition(moveTowards(transform().position(), hero->transform.position(),
                                        std::fabs(speed) * time().delta()));
}

void Tucano::onTriggerEnter(const Contact& other) {
    if (!ready_ || other.tag != "Attack") return;
    // Also while invulnerable: the animation and the pause come every time.
    if (Animator* a = anim.get()) a->setTrigger("FlyingHit");
    DamageEnemy();
    startRoutine(AtkDelay(), "AtkDelay");
}

// The range after the pause is 10, whatever the designer had set.
Routine Tucano::AtkDelay() {
    distanceAttack = 0;
    co_await seconds(1.0f);
    distanceAttack = 10;
}

void Tucano::DamageEnemy() {
    if (!ready_ || invunerable) return;
    invunerable = true;
    atualHealth -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    percVida = enemy::showHealth(hpBar, atualHealth, health);
    if (atualHealth > 0) return;

    // Dead but still flying for 3 s, unseen, so every pickup of its loot
    // drops along its path.
    SoundManager::play(engine(), fxHurt2);
    startRoutine("Loot");
    enemy::spawnCopy(scene(), bloodParticle, transform().position());
    if (PolygonCollider* poly = pc2D.get()) poly->setEnabled(false);
    if (SpriteRenderer* s = sprite.get()) s->setEnabled(false);
    enemy::showBar(barrasHp, false);
    scene().destroy(gameObject(), 3.0f);
}

Routine Tucano::DamageEffect() {
    enemy::showBar(barrasHp, true);
    if (Camera* c = cameraScript.get()) c->ShakeCamera(0.3f, 0.1f);
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 100});
    co_await seconds(0.05f);
    speed = saved;
    enemy::tint(sprite, Color::white());
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
    enemy::showBar(barrasHp, false);
}

Routine Tucano::Loot() { co_await enemy::dropLoot(*this, loots); }

CANOPY_REFLECT(Tucano) {
    t.field("loots", &Tucano::loots)
        .field("bloodParticle", &Tucano::bloodParticle)
        .field("fxHurt2", &Tucano::fxHurt2)
        .field("health", &Tucano::health)
        .field("atualHealth", &Tucano::atualHealth)
        .field("barrasHp", &Tucano::barrasHp)
        .field("hpBar", &Tucano::hpBar)
        .field("percVida", &Tucano::percVida)
        .field("distanceAttack", &Tucano::distanceAttack)
        .field("speed", &Tucano::speed)
        .field("invunerable", &Tucano::invunerable)
        .field("isMoving", &Tucano::isMoving)
        .field("grounded", &Tucano::grounded);
    t.method("Flip", &Tucano::Flip).method("DamageEnemy", &Tucano::DamageEnemy);
    t.routine("AtkDelay", &Tucano::AtkDelay).routine("DamageEffect", &Tucano::DamageEffect).routine("Loot", &Tucano::Loot);
    t.require("loots", &Tucano::loots, 2)
        .require("bloodParticle", &Tucano::bloodParticle)
        .require("barrasHp", &Tucano::barrasHp)
        .require("hpBar", &Tucano::hpBar)
        .requireObject("Player", "Player")
        .requireObject("Main Camera", "Camera");
}

}  // namespace canopy::game

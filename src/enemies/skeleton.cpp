#include "enemies/skeleton.h"

#include "enemies/enemy_steps.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"

namespace canopy::game {

void Skeleton::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
}

// It turns by a half-turn about the vertical axis, which points its right
// axis (and so its walk) the other way. A turn decided in this frame shows
// from the next one.
void Skeleton::update() {
    transform().setEulerAngles({0, direcao ? 0.0f : 180.0f, 0});
    const float dt = time().delta();
    transform().translate(transform().right() * (speed * dt));
    tempoNaDirecao += dt;
    if (tempoNaDirecao >= duracaoDirecao) {
        tempoNaDirecao = 0;
        direcao = !direcao;
    }
}

void Skeleton::onTriggerEnter(const Contact& other) {
    if (other.tag == "Attack") hit();
    if (other.tag == "Player")
        if (Animator* a = anim.get()) a->setTrigger("Attacked");
}

void Skeleton::hit() {
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health > 0) return;
    SoundManager::play(engine(), fxHurt2);
    scene().destroy(gameObject());
}

// Each flash restores the speed it saved, so two hits close together leave
// the skeleton walking backwards until its next turn.
Routine Skeleton::DamageEffect() {
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 200});
    co_await seconds(0.1f);
    speed = saved;
    enemy::tint(sprite, Color::white());
}

CANOPY_REFLECT(Skeleton) {
    t.field("speed", &Skeleton::speed)
        .field("direcao", &Skeleton::direcao)
        .field("duracaoDirecao", &Skeleton::duracaoDirecao)
        .field("health", &Skeleton::health)
        .field("tempoNaDirecao", &Skeleton::tempoNaDirecao)
        .field("fxHurt2", &Skeleton::fxHurt2);
    t.routine("DamageEffect", &Skeleton::DamageEffect);
}

}  // namespace canopy::game

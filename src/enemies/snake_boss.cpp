#include "enemies/snake_boss.h"

#include <cmath>

#include "enemies/attack_timer.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace canopy::game {

void SnakeBoss::start() {
    anim = gameObject().getComponent<Animator>();
    isMoving = true;
}

void SnakeBoss::update() {
    // The pattern's first step clears isMoving at once: one routine a cycle.
    if (isMoving) startRoutine(isMovingAttack(), "isMovingAttack");
    if (!isMoving4) return;
    // Between firing phases the timer keeps its count and resumes in the next.
    const GameObject* hero = player.get();
    if (!hero) return;
    const float d = std::fabs(hero->transform.position().x - transform().position().x);
    enemy::attackTimer(d, distanciaAtaque, intervaloAtaque, atacou, contagemIntervalo, time().delta(), [this] {
        trigger("Attack4");
        startRoutine(AtaqueDelay(), "AtaqueDelay");
    });
}

// The phases in order; a phase whose flag is clear when its turn comes is
// skipped without a wait. "Attack3" comes twice a cycle, and the firing
// phase sets no trigger of its own (each shot sets "Attack4").
Routine SnakeBoss::isMovingAttack() {
    if (isMoving) {
        isMoving = false;
        trigger("Attack1");
        co_await seconds(26.667f);
        isMoving21 = true;
    }
    if (isMoving21) {
        trigger("Attack3");
        co_await seconds(13.367f);
        isMoving21 = false;
        isMoving2 = true;
    }
    if (isMoving2) {
        trigger("Attack2");
        co_await seconds(13.467f);
        isMoving2 = false;
        isMoving3 = true;
    }
    if (isMoving3) {
        trigger("Attack3");
        co_await seconds(13.367f);
        isMoving3 = false;
        isMoving41 = true;
    }
    if (isMoving41) {
        trigger("Attack41");
        co_await seconds(1.4f);
        isMoving41 = false;
        isMoving4 = true;
    }
    if (isMoving4) {
        co_await seconds(8.0f);
        isMoving4 = false;
        isMoving42 = true;
    }
    if (isMoving42) {
        trigger("Attack42");
        co_await seconds(2.7f);
        isMoving42 = false;
        isMoving5 = true;
    }
    if (isMoving5) {
        trigger("Attack5");
        co_await seconds(20.8f);
        isMoving5 = false;
        isMoving6 = true;
    }
    if (isMoving6) {
        trigger("Attack6");
        co_await seconds(20.7f);
        isMoving6 = false;
        isMoving = true;  // the next frame begins the next cycle
    }
}

// Leaves on a later frame, from the boss with the boss's rotation.
Routine SnakeBoss::AtaqueDelay() {
    co_await seconds(0.001f);
    if (const GameObject* shot = ataque.get())
        scene().instantiate(*shot, transform().position(), transform().eulerAngles());
}

void SnakeBoss::trigger(const char* name) {
    if (Animator* a = anim.get()) a->setTrigger(name);
}

CANOPY_REFLECT(SnakeBoss) {
    t.field("intervaloAtaque", &SnakeBoss::intervaloAtaque)
        .field("contagemIntervalo", &SnakeBoss::contagemIntervalo)
        .field("atacou", &SnakeBoss::atacou)
        .field("distanciaAtaque", &SnakeBoss::distanciaAtaque)
        .field("ataque", &SnakeBoss::ataque)
        .field("player", &SnakeBoss::player)
        .field("isMoving", &SnakeBoss::isMoving)
        .field("isMoving2", &SnakeBoss::isMoving2)
        .field("isMoving21", &SnakeBoss::isMoving21)
        .field("isMoving3", &SnakeBoss::isMoving3)
        .field("isMoving4", &SnakeBoss::isMoving4)
        .field("isMoving41", &SnakeBoss::isMoving41)
        .field("isMoving42", &SnakeBoss::isMoving42)
        .field("isMoving5", &SnakeBoss::isMoving5)
        .field("isMoving6", &SnakeBoss::isMoving6);
    t.routine("isMovingAttack", &SnakeBoss::isMovingAttack).routine("AtaqueDelay", &SnakeBoss::AtaqueDelay);
    t.require("ataque", &SnakeBoss::ataque).requireInScene("player", &SnakeBoss::player);
}

}  // namespace canopy::game

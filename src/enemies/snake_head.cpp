/*
 * Fires a shot whenever the shared attack timer allows it for a hero in range. update() measures
 * the distance and lends the timer this object's fields; the timer's callback sets the animation
 * trigger and starts AtaqueDelay, which spawns the shot.
 */
#include "enemies/snake_head.h"

#include <cmath>

#include "enemies/attack_timer.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace canopy::game {

void SnakeHead::start() { anim = gameObject().getComponent<Animator>(); }

void SnakeHead::update() {
    const GameObject* hero = player.get();
    if (!hero) return;
    // Only the horizontal gap counts: a hero 3 units to the right and 10 above is at distance 3.
    const float d = std::fabs(hero->transform.position().x - transform().position().x);
    enemy::attackTimer(d, distanciaAtaque, intervaloAtaque, atacou, contagemIntervalo, time().delta(), [this] {
        if (Animator* a = anim.get()) a->setTrigger("Attacked");
        startRoutine(AtaqueDelay(), "AtaqueDelay");
    });
}

Routine SnakeHead::AtaqueDelay() {
    // Position and angles are read after this wait, so the shot leaves from where the head is by
    // then.
    co_await seconds(0.3f);
    if (const GameObject* shot = ataque.get())
        scene().instantiate(*shot, transform().position(), transform().eulerAngles());
}

CANOPY_REFLECT(SnakeHead) {
    t.field("intervaloAtaque", &SnakeHead::intervaloAtaque)
        .field("contagemIntervalo", &SnakeHead::contagemIntervalo)
        .field("atacou", &SnakeHead::atacou)
        .field("distanciaAtaque", &SnakeHead::distanciaAtaque)
        .field("ataque", &SnakeHead::ataque)
        .field("player", &SnakeHead::player)
        .field("fxHurt2", &SnakeHead::fxHurt2);
    t.routine("AtaqueDelay", &SnakeHead::AtaqueDelay);
    t.require("ataque", &SnakeHead::ataque).requireInScene("player", &SnakeHead::player);
}

}  // namespace canopy::game

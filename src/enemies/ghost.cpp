/*
 * Runs a stationary shooter. Each frame update() turns the ghost to the hero and gives the
 * horizontal distance to attackTimer, whose callback copies the shot with the ghost's own
 * rotation. Contacts tagged "Attack" go to DamageEnemy(), which counts health down, starts the
 * flash and removes the ghost at zero. The flash and the attack animation work on the components
 * that start() fetched.
 */
#include "enemies/ghost.h"

#include <cmath>

#include "enemies/attack_timer.h"
#include "enemies/enemy_steps.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/sound_manager.h"

namespace canopy::game {

void Ghost::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    anim = gameObject().getComponent<Animator>();
}

// Faces the hero (half turned unless the hero is strictly to its right, so
// straight above counts as the left) and shoots the way it faces, at once.
void Ghost::update() {
    const GameObject* hero = player.get();
    if (!hero) return;
    const float dx = hero->transform.position().x - transform().position().x;
    transform().setEulerAngles(dx > 0 ? Vec3{0, 0, 0} : Vec3{0, 180, 0});
    // A ghost at x = 10 with the hero at x = 4 has dx = -6: it is turned by 180 degrees, the timer
    // gets a distance of 6, and the copied rotation points the shot's own x axis to the left.
    // Height plays no part.
    enemy::attackTimer(std::fabs(dx), distanciaAtaque, intervaloAtaque, atacou, contagemIntervalo, time().delta(),
                       [this] {
                           if (Animator* a = anim.get()) a->setTrigger("Attacked");
                           if (const GameObject* shot = ataque.get())
                               scene().instantiate(*shot, transform().position(), transform().eulerAngles());
                       });
}

void Ghost::onTriggerEnter(const Contact& other) {
    if (other.tag == "Attack") DamageEnemy();
}

// No invulnerability: two hits 0.05 s apart take two health.
void Ghost::DamageEnemy() {
    // The removal waits for the end of the frame, so a second contact can still arrive after the
    // fatal one; without this check it would play the death sound again.
    if (gameObject().destroyPending()) return;  // already gone this frame
    health -= 1;
    startRoutine(DamageEffect(), "DamageEffect");
    if (health > 0) return;
    SoundManager::play(engine(), fxHurt2);
    scene().destroy(gameObject());
}

Routine Ghost::DamageEffect() {
    const float saved = speed;
    speed = -speed;
    enemy::tint(sprite, Color::red());
    enemy::push(rb2d, {0, 200});
    co_await seconds(0.1f);
    speed = saved;
    enemy::tint(sprite, Color::white());
}

CANOPY_REFLECT(Ghost) {
    t.field("health", &Ghost::health)
        .field("speed", &Ghost::speed)
        .field("intervaloAtaque", &Ghost::intervaloAtaque)
        .field("contagemIntervalo", &Ghost::contagemIntervalo)
        .field("atacou", &Ghost::atacou)
        .field("distanciaAtaque", &Ghost::distanciaAtaque)
        .field("ataque", &Ghost::ataque)
        .field("player", &Ghost::player)
        .field("fxHurt2", &Ghost::fxHurt2);
    t.method("DamageEnemy", &Ghost::DamageEnemy);
    t.routine("DamageEffect", &Ghost::DamageEffect);
    t.require("ataque", &Ghost::ataque).requireInScene("player", &Ghost::player);
}

}  // namespace canopy::game

/*
 * Takes one health per attack contact and starts Flash at each hit. The hit that empties the
 * health also shakes the view, plays the sound, spawns the particles, hides the box and starts
 * Loot. Loot throws the pickups one by one and destroys the object at the end, so the box outlives
 * its visible break.
 */
#include "world/box_destrutivel.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/sound_manager.h"
#include "player/camera.h"
#include "world/world_steps.h"

namespace canopy::game {

void BoxDestrutivel::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    cameraScript = findGameCamera(scene());
    box2D = gameObject().getComponent<BoxCollider>();
}

void BoxDestrutivel::onTriggerEnter(const Contact& other) {
    if (other.gameObject && other.tag == "Attack") DamageEnemy();
}

void BoxDestrutivel::DamageEnemy() {
    // Every hit counts, even during the flash of the one before.
    health -= 1;
    startRoutine(Flash(), "Flash");
    if (health > 0) return;
    shakeView(cameraScript, 0.3f, 0.07f);
    SoundManager::play(engine(), fxBroken);
    spawnCopy(scene(), bloodParticle, transform().position());
    // Only the picture and the collider go now: Loot still needs this object for its position and
    // its waits.
    if (SpriteRenderer* s = sprite.get()) s->setEnabled(false);
    if (BoxCollider* c = box2D.get()) c->setEnabled(false);
    spawnCopy(scene(), brokenParticle, transform().position());
    startRoutine("Loot");
}

Routine BoxDestrutivel::Flash() {
    beginHitFlash(cameraScript, sprite, rb2d);
    co_await seconds(0.1f);
    tint(sprite, Color::white());
    // Ten steps of 0.05 seconds, so invunerable is cleared about 0.6 seconds after the hit,
    // counting the red flash.
    for (float i = 0; i < 1; i += 0.1f) co_await seconds(0.05f);
    invunerable = false;
}

Routine BoxDestrutivel::Loot() {
    // The upper bound is left out, which gives 1 to 4 pickups.
    const int qtdMoedas = engine().random.range(1, 5);
    for (int L = 0; L < qtdMoedas; ++L) {
        const int roll = engine().random.range(0, 100);
        // Rolls run from 0 to 99, so 75 to 99 pick the rare entry: 25 in 100.
        const std::size_t entry = roll > 74 ? 1 : 0;
        // The size is checked before indexing; a short list and an empty handle both end as null.
        GameObject* pickup = entry < loots.size() ? loots[entry].get() : nullptr;
        if (pickup) {
            GameObject& copy = scene().instantiate(*pickup, transform().position(), transform().localEulerAngles());
            // The sideways push leans towards positive x, while the upward one is the same for
            // each pickup.
            const int x = engine().random.range(-250, 600);
            if (auto* body = copy.getComponent<Rigidbody>()) body->addForce({static_cast<float>(x), 400});
        } else if (!lootWarned) {
            // A box needs a common and a rare drop; a missing one is skipped.
            lootWarned = true;
            logError("box \"" + gameObject().name + "\": loots has no entry " + std::to_string(entry) +
                     " (it needs two pickup templates)");
        }
        co_await seconds(0.1f);
    }
    // Reached only after the last pickup's wait, about 0.4 seconds after the break for four
    // pickups.
    scene().destroy(gameObject());
}

CANOPY_REFLECT(BoxDestrutivel) {
    t.field("health", &BoxDestrutivel::health)
        .field("invunerable", &BoxDestrutivel::invunerable)
        .field("bloodParticle", &BoxDestrutivel::bloodParticle)
        .field("brokenParticle", &BoxDestrutivel::brokenParticle)
        .field("loots", &BoxDestrutivel::loots)
        .field("fxBroken", &BoxDestrutivel::fxBroken);
    t.method("DamageEnemy", &BoxDestrutivel::DamageEnemy);
    t.routine("Flash", &BoxDestrutivel::Flash).routine("Loot", &BoxDestrutivel::Loot);
}

}  // namespace canopy::game

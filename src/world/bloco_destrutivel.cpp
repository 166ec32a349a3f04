/*
 * Takes one health per contact tagged "Attack", flashes, and destroys the block when health
 * reaches zero. start() must run first, since the flash and the shakes use the handles it finds.
 */
#include "world/bloco_destrutivel.h"

#include "engine/core/scene.h"
#include "player/camera.h"
#include "world/world_steps.h"

namespace canopy::game {

void BlocoDestrutivel::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    rb2d = gameObject().getComponent<Rigidbody>();
    cameraScript = findGameCamera(scene());
}

void BlocoDestrutivel::onTriggerEnter(const Contact& other) {
    if (other.gameObject && other.tag == "Attack") DamageEnemy();
}

void BlocoDestrutivel::DamageEnemy() {
    health -= 1;
    startRoutine(Flash(), "Flash");
    // Tested after the subtraction: health 3 breaks at the third hit, and health 0 or 1 at the
    // first.
    if (health <= 0) {
        // The strong shake replaces the hit's light one; the flash ends with the block.
        shakeView(cameraScript, 0.3f, 0.07f);
        scene().destroy(gameObject());
    }
}

Routine BlocoDestrutivel::Flash() {
    beginHitFlash(cameraScript, sprite, rb2d);
    co_await seconds(0.1f);
    tint(sprite, Color::white());
}

CANOPY_REFLECT(BlocoDestrutivel) {
    t.field("health", &BlocoDestrutivel::health);
    t.method("DamageEnemy", &BlocoDestrutivel::DamageEnemy);
    t.routine("Flash", &BlocoDestrutivel::Flash);
}

}  // namespace canopy::game

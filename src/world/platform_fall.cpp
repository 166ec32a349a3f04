#include "world/platform_fall.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"

namespace canopy::game {

void PlatformFall::start() { rb2d = gameObject().getComponent<Rigidbody>(); }

void PlatformFall::onCollisionEnter(const Contact& other) {
    // Every landing begins another fall; the first to finish drops it.
    if (other.tag == "Player") startRoutine(Fall(), "Fall");
}

Routine PlatformFall::Fall() {
    co_await seconds(fallDelay);
    if (Rigidbody* rb = rb2d.get()) rb->setKinematic(false);
    // No longer solid: neither the hero nor the ground holds it up.
    if (auto* c = gameObject().getComponent<Collider>()) c->setTrigger(true);
    co_await nextFrame();
    scene().destroy(gameObject(), 0.5f);
}

CANOPY_REFLECT(PlatformFall) {
    t.field("fallDelay", &PlatformFall::fallDelay);
    t.routine("Fall", &PlatformFall::Fall);
}

}  // namespace canopy::game

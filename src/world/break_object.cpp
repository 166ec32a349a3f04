#include "world/break_object.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "world/world_steps.h"

namespace canopy::game {

void BreakObject::onTriggerEnter(const Contact& other) {
    if (other.gameObject && other.tag == "Attack") BreakIT();
}

void BreakObject::onCollisionEnter(const Contact& other) {
    if (other.gameObject && other.tag == "Attack") BreakIT();
}

void BreakObject::BreakIT() {
    if (health <= 0) scene().destroy(gameObject());
    spawnCopy(scene(), brokenbit, transform().position());
}

CANOPY_REFLECT(BreakObject) {
    t.field("brokenbit", &BreakObject::brokenbit).field("health", &BreakObject::health);
    t.method("BreakIT", &BreakObject::BreakIT);
}

}  // namespace canopy::game

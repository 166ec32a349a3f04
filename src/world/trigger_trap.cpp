#include "world/trigger_trap.h"

#include "engine/core/reflection.h"
#include "engine/render/sprite.h"

namespace canopy::game {
namespace {
void show(GameObject& trap, bool on) {
    if (auto* s = trap.getComponent<SpriteRenderer>()) s->setEnabled(on);
}
}  // namespace

void TriggerTrap::start() { show(gameObject(), false); }

void TriggerTrap::onTriggerEnter(const Contact&) { show(gameObject(), true); }

void TriggerTrap::onTriggerExit(const Contact&) { show(gameObject(), false); }

CANOPY_REFLECT(TriggerTrap) {}

}  // namespace canopy::game

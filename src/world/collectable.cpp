#include "world/collectable.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "player/inventory.h"

namespace canopy::game {

void Collectable::CheckColetavel() {
    Inventory* ring = engine().registry.get<Inventory>();
    if (!ring || !ring->CheckKey(key)) return;
    if (GameObject* gate = unlockedBoss.get()) gate->setActive(false);
    ring->RemoveKey(key);
}

CANOPY_REFLECT(Collectable) {
    t.field("key", &Collectable::key).field("unlockedBoss", &Collectable::unlockedBoss);
    t.method("CheckColetavel", &Collectable::CheckColetavel).method("UnlockLevel", &Collectable::UnlockLevel);
}

}  // namespace canopy::game

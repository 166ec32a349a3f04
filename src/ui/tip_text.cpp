/*
 * On each player contact, asks the registered Inventory for the key and destroys the tip's object
 * if it is held; without an Inventory the tip stays.
 */
#include "ui/tip_text.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "player/inventory.h"

namespace canopy::game {

void TipText::onTriggerEnter(const Contact& other) {
    if (other.tag != "Player") return;
    const Inventory* ring = engine().registry.get<Inventory>();
    if (ring && ring->CheckKey(key)) scene().destroy(gameObject());
}

CANOPY_REFLECT(TipText) { t.field("key", &TipText::key); }

}  // namespace canopy::game

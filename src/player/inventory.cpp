#include "player/inventory.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {

void Inventory::AddKey(const std::shared_ptr<const Key>& key) { keys.push_back(key); }

bool Inventory::CheckKey(const std::shared_ptr<const Key>& key) const {
    return key && std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Inventory::RemoveKey(const std::shared_ptr<const Key>& key) {
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it != keys.end()) keys.erase(it);
}

CANOPY_REFLECT(Inventory) { t.field("keys", &Inventory::keys); }

}  // namespace canopy::game

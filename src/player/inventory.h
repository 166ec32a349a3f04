#pragma once
// The hero's key ring.
#include <memory>
#include <vector>

#include "engine/core/registered.h"
#include "player/key.h"

namespace canopy::game {

// The single key ring of the run: engine.registry.get<Inventory>(). A second
// key ring on another object destroys its own object; it is not kept across
// scene loads.
class Inventory : public Registered<Inventory, duplicates::DestroyNewcomerElsewhere> {
public:
    std::vector<std::shared_ptr<const Key>> keys;

    void AddKey(const std::shared_ptr<const Key>& key);
    bool CheckKey(const std::shared_ptr<const Key>& key) const;
    void RemoveKey(const std::shared_ptr<const Key>& key);
};

}  // namespace canopy::game

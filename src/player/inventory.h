#pragma once
// The hero's key ring.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "player/key.h"

namespace canopy::game {

class Inventory : public Behaviour {
public:
    static inline Handle<Inventory> inventory;
    std::vector<std::shared_ptr<const Key>> keys;

    void awake() override;
    void AddKey(const std::shared_ptr<const Key>& key);
    bool CheckKey(const std::shared_ptr<const Key>& key) const;
    void RemoveKey(const std::shared_ptr<const Key>& key);
};

}  // namespace canopy::game

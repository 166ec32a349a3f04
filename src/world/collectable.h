#pragma once
// A gate opened by a key: the level's scene calls CheckColetavel, which opens
// the gate when the key ring holds the key, and takes the key.
#include <memory>

#include "engine/core/component.h"
#include "player/key.h"

namespace canopy::game {

class Collectable : public Behaviour {
public:
    std::shared_ptr<const Key> key;
    Handle<GameObject> unlockedBoss;
    void CheckColetavel();
    void UnlockLevel() {}
};

}  // namespace canopy::game

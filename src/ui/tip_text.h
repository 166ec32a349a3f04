#pragma once
// A tip that goes away when the hero reaches it carrying a given key (until
// then it stays, and each new entry checks again).
#include <memory>

#include "engine/core/component.h"
#include "player/key.h"

namespace canopy::game {

class TipText : public Behaviour {
public:
    std::shared_ptr<const Key> key;

    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy::game

#pragma once
// A trap that shows only while something is inside its area: the hero,
// enemies and projectiles all reveal it, and the first to leave hides it.
#include "engine/core/component.h"

namespace canopy::game {

class TriggerTrap : public Behaviour {
public:
    void start() override;
    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;
};

}  // namespace canopy::game

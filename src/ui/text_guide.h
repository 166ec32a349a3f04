#pragma once
// A guide (an arrow, a hint) that goes away once the hero reaches it.
#include "engine/core/component.h"

namespace canopy::game {

class TextGuide : public Behaviour {
public:
    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy::game

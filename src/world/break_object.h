#pragma once
// A shedding object: drops a piece at every hit, and breaks at the first hit
// when its health is 0 or less.
#include "engine/core/component.h"

namespace canopy::game {

class BreakObject : public Behaviour {
public:
    Handle<GameObject> brokenbit;
    int health = 0;  // never changes: 0 or less breaks at the first hit

    void onTriggerEnter(const Contact& other) override;
    void onCollisionEnter(const Contact& other) override;
    void BreakIT();
};

}  // namespace canopy::game

#pragma once
// A coin: touched by the hero, it adds one to the game manager's balance and
// goes half a second later.
#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace canopy::game {

class Coin : public Behaviour {
public:
    Handle<GameObject> bloodParticle;
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<CircleCollider> col;
};

}  // namespace canopy::game

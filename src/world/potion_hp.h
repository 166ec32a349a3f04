#pragma once
// A life potion only shows its effect; the hero's trigger decides whether
// it is drunk.
#include "engine/core/component.h"

namespace canopy::game {

class Player;

class PotionHP : public Behaviour {
public:
    Handle<GameObject> particle;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<Player> playerScript;
};

}  // namespace canopy::game

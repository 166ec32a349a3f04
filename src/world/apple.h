#pragma once
// The object that outlives scene loads: the first apple of the run registers
// (engine.registry.get<Apple>(), the game's `ap`) and its object lives on
// through scene loads; a later one on another object destroys its own object.
#include "engine/core/registered.h"

namespace canopy::game {

struct KeepFirstApple : duplicates::DestroyNewcomerElsewhere {
    static void registered(Behaviour& apple) { apple.scene().keepAcrossLoads(apple.gameObject()); }
};

class Apple : public Registered<Apple, KeepFirstApple> {};

}  // namespace canopy::game

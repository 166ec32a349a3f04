#pragma once
// An empty marker for the objects an enemy flings when it dies.
#include "engine/core/component.h"

namespace canopy::game {

class Loot : public Behaviour {};

}  // namespace canopy::game

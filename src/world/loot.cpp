#include "world/loot.h"

#include "engine/core/reflection.h"

namespace canopy::game {

CANOPY_REFLECT(Loot) {}

}  // namespace canopy::game

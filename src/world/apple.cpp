/*
 * Gives Apple its reflection entry, with no fields or methods listed.
 */
#include "world/apple.h"

#include "engine/core/reflection.h"

namespace canopy::game {

CANOPY_REFLECT(Apple) {}

}  // namespace canopy::game

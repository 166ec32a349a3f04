/*
 * Registers the capybara marker with reflection, declaring no fields, routines or requirements.
 */
#include "enemies/capivara.h"

#include "engine/core/reflection.h"

namespace canopy::game {

CANOPY_REFLECT(Capivara) {}

}  // namespace canopy::game

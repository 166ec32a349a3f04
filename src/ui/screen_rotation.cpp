/*
 * Asks the platform for left landscape orientation once, when the component starts.
 */
#include "ui/screen_rotation.h"

#include "engine/core/reflection.h"
#include "engine/platform/platform.h"

namespace canopy::game {

void ScreenRotation::start() { Platform::of(engine()).requestOrientation(ScreenOrientation::LandscapeLeft); }

CANOPY_REFLECT(ScreenRotation) {}

}  // namespace canopy::game

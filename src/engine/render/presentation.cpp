#include "engine/render/presentation.h"

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace canopy {

void addPresentation(Engine& engine) {
    // Pointer dispatch first, so buttons see the frame's touches before any behaviour runs.
    if (!engine.subsystem<UISystem>()) engine.addSubsystem<UISystem>();
    if (!engine.subsystem<Renderer>()) engine.addSubsystem<Renderer>();
}

}  // namespace canopy

/*
 * Implements calls made at an object's start and scene loads, at once or after a delay, and
 * registers the entry points by name.
 */
#include "engine/ui/screen_actions.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace canopy {

void StartCalls::start() {
    const std::vector<UICall> copy = calls;  // a call may change the list's owner
    // Checked before each call: once a call has destroyed this object, the rest are dropped.
    Handle<GameObject> self(&gameObject());
    for (const UICall& c : copy)
        if (self) c.invoke(*self);
}

void SceneLink::Load() {
    if (delay > 0) startRoutine(loadLater(), "loadLater");
    else engine().scenes.load(scene);
}

Routine SceneLink::loadLater() {
    co_await seconds(delay);
    // `scene` is read after the wait, so a change made meanwhile decides what loads.
    engine().scenes.load(scene);
}

CANOPY_REFLECT(UIPanel) { t.method("Show", &UIPanel::Show).method("Hide", &UIPanel::Hide).method("Toggle", &UIPanel::Toggle); }

CANOPY_REFLECT(StartCalls) { t.field("calls", &StartCalls::calls); }

CANOPY_REFLECT(SceneLink) {
    t.field("scene", &SceneLink::scene).field("delay", &SceneLink::delay);
    t.method("Load", &SceneLink::Load);
}

}  // namespace canopy

#include "ui/fading.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

void Fading::FadeMe() { startRoutine(DoFade(), "DoFade"); }

void Fading::FadeMeWaiting() { startRoutine(DoFadeWaiting(), "DoFadeWaiting"); }

Routine Fading::DoFade() {
    const Handle<UIGroup> group = gameObject().getComponent<UIGroup>();
    if (!group) {
        logWarning("Fading on \"" + gameObject().name + "\": the object has no UI group to fade");
        co_return;
    }
    while (group && group->alpha > 0) {
        group->alpha = std::clamp(group->alpha - time().delta(), 0.0f, 1.0f);
        co_await nextFrame();
    }
    if (!group) co_return;
    group->interactable = false;
    co_await nextFrame();
}

Routine Fading::DoFadeWaiting() {
    co_await seconds(2);
    co_await DoFade();
}

CANOPY_REFLECT(Fading) {
    t.method("FadeMe", &Fading::FadeMe).method("FadeMeWaiting", &Fading::FadeMeWaiting);
    t.routine("DoFade", &Fading::DoFade).routine("DoFadeWaiting", &Fading::DoFadeWaiting);
}

}  // namespace canopy::game

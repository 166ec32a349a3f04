#include "ui/blink_text.h"

#include "engine/ui/widgets.h"

namespace canopy::game {

void BlinkText::start() {
    txt = gameObject().getComponent<UIText>();
    show(false);
    startRoutine(Desativa(), "Desativa");
}

void BlinkText::show(bool on) {
    if (UIText* label = txt.get()) label->setEnabled(on);
}

Routine BlinkText::Desativa() {
    co_await seconds(0.5f);
    show(true);
    for (;;) {
        co_await seconds(0.5f);
        show(true);
        co_await seconds(0.5f);
        show(false);
    }
}

CANOPY_REFLECT(BlinkText) {
    t.field("timer", &BlinkText::timer).field("txt", &BlinkText::txt);
    t.routine("Desativa", &BlinkText::Desativa);
}

}  // namespace canopy::game

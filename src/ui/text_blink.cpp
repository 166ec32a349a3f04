/*
 * Runs an endless routine from start() that empties the label and then writes textMenu back,
 * waiting timeFlashing seconds after each change.
 */
#include "ui/text_blink.h"

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

void TextBlink::start() { startRoutine(FlashMenu(), "FlashMenu"); }

void TextBlink::update() { engine().scenes.load(engine().scenes.activeBuildIndex() + 1); }

Routine TextBlink::FlashMenu() {
    for (;;) {
        // The handle is asked again after every wait, so a label that has gone is skipped.
        if (UIText* label = flashingMenu.get()) label->text.clear();
        co_await seconds(timeFlashing);
        if (UIText* label = flashingMenu.get()) label->text = textMenu;
        co_await seconds(timeFlashing);
    }
}

CANOPY_REFLECT(TextBlink) {
    t.field("flashingMenu", &TextBlink::flashingMenu)
        .field("textMenu", &TextBlink::textMenu)
        .field("timeFlashing", &TextBlink::timeFlashing);
    t.routine("FlashMenu", &TextBlink::FlashMenu);
}

}  // namespace canopy::game

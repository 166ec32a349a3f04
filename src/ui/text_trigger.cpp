/*
 * Enables a picture and a text when the player enters the trigger and disables them on exit.
 */
#include "ui/text_trigger.h"

#include "engine/core/reflection.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

void TextTrigger::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") show(true);
}

void TextTrigger::onTriggerExit(const Contact& other) {
    if (other.tag == "Player") show(false);
}

void TextTrigger::show(bool on) {
    // Each handle is checked by itself, so a panel with only one of the two still works.
    if (UIImage* image = customImage.get()) image->setEnabled(on);
    if (UIText* label = text.get()) label->setEnabled(on);
}

CANOPY_REFLECT(TextTrigger) {
    t.field("customImage", &TextTrigger::customImage)
        .field("text", &TextTrigger::text)
        .field("baguio", &TextTrigger::baguio);
}

}  // namespace canopy::game

/*
 * Changes the alpha of the TextMesh on its own object as the player enters and leaves the trigger.
 * The names run against the effect: FadeOut, started on entry, raises the alpha, and FadeIn,
 * started on exit, lowers it.
 */
#include "ui/text_fade.h"

#include "engine/render/components.h"
#include "ui/fade_steps.h"

namespace canopy::game {

void TextFade::start() {
    sprite = gameObject().getComponent<TextMesh>();
    // Hides the text until the first entry; it works through sprite, so the lookup must come
    // first.
    setAlpha(0);
}

void TextFade::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") startRoutine("FadeOut");
}

void TextFade::onTriggerExit(const Contact& other) {
    if (other.tag == "Player") startRoutine("FadeIn");
}

void TextFade::setAlpha(float a) {
    if (TextMesh* text = sprite.get()) text->color.a = a;
}

// Rises to 0.95: the twentieth step passes 1.0 in single precision.
Routine TextFade::FadeOut() {
    return alphaRamp([this](float a) { setAlpha(a); }, 0.05f, 0.05f, 0.05f, 1.0f);
}

Routine TextFade::FadeIn() {
    return alphaRamp([this](float a) { setAlpha(a); }, 1.0f, -0.02f, 0.02f, -0.02f);
}

CANOPY_REFLECT(TextFade) {
    t.field("sprite", &TextFade::sprite);
    t.routine("FadeOut", &TextFade::FadeOut).routine("FadeIn", &TextFade::FadeIn);
}

}  // namespace canopy::game

#include "ui/fade_button.h"

#include "engine/render/sprite.h"
#include "ui/fade_steps.h"

namespace canopy::game {

void FadeButton::start() {
    sprite = gameObject().getComponent<SpriteRenderer>();
    if (SpriteRenderer* s = sprite.get()) s->setEnabled(false);
}

void FadeButton::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") startRoutine("FadeOut");
}

void FadeButton::onTriggerExit(const Contact& other) {
    if (other.tag == "Player") startRoutine("FadeIn");
}

void FadeButton::setAlpha(float a) {
    if (SpriteRenderer* s = sprite.get()) s->color.a = a;
}

Routine FadeButton::FadeOut() {
    if (SpriteRenderer* s = sprite.get()) s->setEnabled(true);
    return alphaRamp([this](float a) { setAlpha(a); }, 0.05f, 0.05f, 0.05f, 1.0f);
}

// Ends within a millionth of 0; the picture stays switched on.
Routine FadeButton::FadeIn() {
    return alphaRamp([this](float a) { setAlpha(a); }, 1.0f, -0.05f, 0.05f, -0.05f);
}

CANOPY_REFLECT(FadeButton) {
    t.field("sprite", &FadeButton::sprite);
    t.routine("FadeOut", &FadeButton::FadeOut).routine("FadeIn", &FadeButton::FadeIn);
}

}  // namespace canopy::game

#include "ui/button_down_some.h"

#include "engine/core/reflection.h"

namespace canopy::game {

void ButtonDownSome::start() {
    image = gameObject().getComponent<UIImage>();
    button = gameObject().getComponent<UIButton>();
    show(false);
}

void ButtonDownSome::Some() { show(true); }

void ButtonDownSome::Aparece() { show(false); }

void ButtonDownSome::show(bool on) {
    if (UIImage* i = image.get()) i->setEnabled(on);
    if (UIButton* b = button.get()) b->setEnabled(on);
}

CANOPY_REFLECT(ButtonDownSome) { t.method("Some", &ButtonDownSome::Some).method("Aparece", &ButtonDownSome::Aparece); }

}  // namespace canopy::game

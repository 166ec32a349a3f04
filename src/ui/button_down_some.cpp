#include "ui/button_down_some.h"

#include "engine/core/reflection.h"
#include "ui/touch_buttons.h"

namespace canopy::game {

void ButtonDownSome::start() {
    image = gameObject().getComponent<UIImage>();
    button = gameObject().getComponent<UIButton>();
    show(false);
}

// Over a thin floor it shows only where the other touch buttons do (those of
// its HUD); the floor still finds it by name, since the object stays active.
void ButtonDownSome::Some() {
    const TouchButtons* touch = gameObject().getComponentInParent<TouchButtons>();
    show(!touch || touch->shown());
}

void ButtonDownSome::Aparece() { show(false); }

void ButtonDownSome::show(bool on) {
    if (UIImage* i = image.get()) i->setEnabled(on);
    if (UIButton* b = button.get()) b->setEnabled(on);
}

CANOPY_REFLECT(ButtonDownSome) { t.method("Some", &ButtonDownSome::Some).method("Aparece", &ButtonDownSome::Aparece); }

}  // namespace canopy::game

#include "ui/touch_buttons.h"

#include "engine/core/engine.h"
#include "engine/settings/settings.h"
#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "ui/button_down_some.h"

namespace canopy::game {

void TouchButtons::start() {
    resize();
    switch (Settings::current(engine()).touchButtons) {
        case TouchButtonsMode::On: show(true); break;
        case TouchButtonsMode::Off: show(false); break;
        case TouchButtonsMode::Auto:
            show(kTouchScreenDevice || engine().input.lastDevice() == Device::Touch);
            break;
    }
}

void TouchButtons::update() {
    if (Settings::current(engine()).touchButtonSize != appliedSize_) resize();
    if (shown_ || Settings::current(engine()).touchButtons != TouchButtonsMode::Auto) return;
    if (engine().input.lastDevice() == Device::Touch) show(true);
}

// The size the player chose, about each button's own pivot; the options
// screen can change it while a level runs, and the buttons follow in the
// next frame (looked at again only then: finding them walks the HUD).
void TouchButtons::resize() {
    const float size = Settings::current(engine()).touchButtonSize;
    appliedSize_ = size;
    auto scale = [&](GameObject& o) {
        if (UIRect* r = o.getComponent<UIRect>()) r->localScale = {size, size, 1};
    };
    for (Handle<GameObject>& b : buttons)
        if (GameObject* o = b.get()) scale(*o);
    // The down button over thin floors is a touch button too.
    for (ButtonDownSome* down : gameObject().getComponentsInChildren<ButtonDownSome>(true)) scale(down->gameObject());
}

void TouchButtons::show(bool on) {
    shown_ = on;
    for (Handle<GameObject>& b : buttons)
        if (GameObject* o = b.get()) o->setActive(on);
}

CANOPY_REFLECT(TouchButtons) { t.field("buttons", &TouchButtons::buttons); }

}  // namespace canopy::game

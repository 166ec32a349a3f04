#include "ui/touch_buttons.h"

#include "engine/core/engine.h"
#include "engine/input/settings.h"
#include "engine/platform/platform.h"

namespace canopy::game {

void TouchButtons::start() {
    switch (Settings::current(engine()).touchButtons) {
        case TouchButtonsMode::On: show(true); break;
        case TouchButtonsMode::Off: show(false); break;
        case TouchButtonsMode::Auto:
            show(kTouchScreenDevice || engine().input.lastDevice() == Device::Touch);
            break;
    }
}

void TouchButtons::update() {
    if (shown_ || Settings::current(engine()).touchButtons != TouchButtonsMode::Auto) return;
    if (engine().input.lastDevice() == Device::Touch) show(true);
}

void TouchButtons::show(bool on) {
    shown_ = on;
    for (Handle<GameObject>& b : buttons)
        if (GameObject* o = b.get()) o->setActive(on);
}

CANOPY_REFLECT(TouchButtons) { t.field("buttons", &TouchButtons::buttons); }

}  // namespace canopy::game

#include "ui/button_resizes.h"

#include "engine/core/reflection.h"

namespace canopy::game {

void ButtonResizes::start() { rectTrans = gameObject().getComponent<UIRect>(); }

void ButtonResizes::Resize() {
    if (UIRect* r = rectTrans.get()) r->localScale = {6, 6, 1};
}

CANOPY_REFLECT(ButtonResizes) { t.method("Resize", &ButtonResizes::Resize); }

}  // namespace canopy::game

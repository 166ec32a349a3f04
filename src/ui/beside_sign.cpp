#include "ui/beside_sign.h"

#include "engine/core/scene.h"
#include "engine/render/components.h"
#include "engine/render/sprite.h"

namespace canopy::game {

void BesideSign::start() {
    auto* picture = gameObject().getComponent<SpriteRenderer>();
    if (!picture) return;
    // The nearest sign whose words stay in view; signs are placed with the
    // level and do not move, so looking once is enough.
    const Vec2 at = transform().position().xy();
    TextMesh* nearest = nullptr;
    float best = reach * reach;
    for (TextMesh* words : scene().findObjectsOfType<TextMesh>()) {
        if (!words->stayInView) continue;
        const Vec2 d = words->transform().position().xy() - at;
        const float far = d.x * d.x + d.y * d.y;
        if (far <= best) {
            best = far;
            nearest = words;
        }
    }
    if (nearest) nearest->keepBeside(*picture);
}

CANOPY_REFLECT(BesideSign) { t.field("reach", &BesideSign::reach); }

}  // namespace canopy::game

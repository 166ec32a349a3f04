#include "ui/gives_way.h"

#include "engine/core/scene.h"
#include "engine/render/components.h"

namespace canopy::game {

void GivesWay::start() {
    auto* words = gameObject().getComponent<TextMesh>();
    if (!words) return;
    // Signs are placed with the level and do not move: looked for once.
    const Vec2 at = transform().position().xy();
    for (TextMesh* other : scene().findObjectsOfType<TextMesh>()) {
        const Vec2 d = other->transform().position().xy() - at;
        if (other != words && d.x * d.x + d.y * d.y <= reach * reach) words->giveWayTo(*other);
    }
}

CANOPY_REFLECT(GivesWay) { t.field("reach", &GivesWay::reach); }

}  // namespace canopy::game

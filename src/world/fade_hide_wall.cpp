#include "world/fade_hide_wall.h"

#include "engine/core/scene.h"

namespace canopy::game {

void FadeHideWall::start() { sprite = gameObject().getComponent<TilemapRenderer>(); }

void FadeHideWall::onTriggerEnter(const Contact& other) {
    if (other.tag == "Player") startRoutine("FadeIn");
}

Routine FadeHideWall::FadeIn() {
    // From 1 down by 0.05 in single precision: 21 alphas, the last within a
    // millionth of 0, then the wall is gone.
    for (float f = 1.0f; f >= -0.05f; f -= 0.05f) {
        if (TilemapRenderer* r = sprite.get()) r->color.a = f;
        co_await seconds(0.05f);
    }
    scene().destroy(gameObject());
}

CANOPY_REFLECT(FadeHideWall) { t.routine("FadeIn", &FadeHideWall::FadeIn); }

}  // namespace canopy::game

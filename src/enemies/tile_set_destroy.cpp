#include "enemies/tile_set_destroy.h"

#include "enemies/enemy_steps.h"
#include "enemies/hp_bar.h"
#include "engine/core/scene.h"
#include "player/camera.h"

namespace canopy::game {

void TileSetDestroy::start() {
    sprite = gameObject().getComponent<TilemapRenderer>();
    tmc2D = gameObject().getComponent<TilemapCollider>();
    if (GameObject* boss = scene().find("SnakeBoss")) hpBoss = boss->getComponent<HpBar>();
    cameraScript = enemy::findCamera(scene());
}

// Whatever stands on the tiles falls through at once, while they are still
// seen for about a second.
void TileSetDestroy::BossFaleceu() {
    if (TilemapCollider* solid = tmc2D.get()) solid->setEnabled(false);
    startRoutine(FadeIn(), "FadeIn");
    if (Camera* c = cameraScript.get()) c->maxCameraPos.x = 100;
}

// Only the alpha changes: 1, 0.95, ... 0.05 and a last one all but zero
// (21 in all, 0.05 s apart), then the tiles are removed 1.05 s after the death.
Routine TileSetDestroy::FadeIn() {
    float alpha = 1;
    do {
        if (TilemapRenderer* r = sprite.get()) r->color.a = alpha;
        co_await seconds(0.05f);
        alpha -= 0.05f;
    } while (alpha >= -0.05f);
    scene().destroy(gameObject());
}

CANOPY_REFLECT(TileSetDestroy) {
    t.method("BossFaleceu", &TileSetDestroy::BossFaleceu);
    t.routine("FadeIn", &TileSetDestroy::FadeIn);
}

}  // namespace canopy::game

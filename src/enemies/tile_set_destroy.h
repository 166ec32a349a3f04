#pragma once
// The boss arena's floor ("ChaoColisaoBoss"): when the boss dies its tiles
// stop being solid at once, fade out over a second and are removed, and the
// camera may follow the hero further right.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/tilemap_collider.h"
#include "engine/render/components.h"

namespace canopy::game {

class Camera;
class HpBar;

class TileSetDestroy : public Behaviour {
    CANOPY_REFLECT_ACCESS(TileSetDestroy);

private:
    Handle<TilemapRenderer> sprite;
    Handle<TilemapCollider> tmc2D;
    Handle<HpBar> hpBoss;  // looked up, not consulted
    Handle<Camera> cameraScript;

public:
    void start() override;
    void BossFaleceu();

private:
    Routine FadeIn();
};

}  // namespace canopy::game

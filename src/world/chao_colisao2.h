#pragma once
// A floor the hero can drop through: the down arrow (or the on-screen down
// button) opens it for 0.3 s. While the hero stands on it the on-screen down
// button shows.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/tilemap_collider.h"

namespace canopy::game {

class ButtonDownSome;

class ChaoColisao2 : public Behaviour {
    CANOPY_REFLECT_ACCESS(ChaoColisao2);

public:
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerStay(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;
    void Down();

private:
    Routine DownEffect();

    Handle<TilemapCollider> comTile;
    Handle<ButtonDownSome> btSome;
};

}  // namespace canopy::game

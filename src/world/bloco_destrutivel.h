#pragma once
// A breakable block: flashes red at each hit and vanishes at the hit that
// empties its health.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class BlocoDestrutivel : public Behaviour {
    CANOPY_REFLECT_ACCESS(BlocoDestrutivel);

public:
    int health = 0;

    void start() override;
    void onTriggerEnter(const Contact& other) override;
    void DamageEnemy();

private:
    Routine Flash();

    Handle<SpriteRenderer> sprite;
    Handle<Rigidbody> rb2d;
    Handle<Camera> cameraScript;
};

}  // namespace canopy::game

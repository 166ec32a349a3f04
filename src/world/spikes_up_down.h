#pragma once
// Spikes that rise and sink once when the hero comes near.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"

namespace canopy::game {

class SpikesUpDown : public Behaviour {
    CANOPY_REFLECT_ACCESS(SpikesUpDown);

public:
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Routine UpDown();

    Handle<Animator> anim;
    Handle<BoxCollider> bc2d;  // the first box collider: the area that senses the hero
};

}  // namespace canopy::game

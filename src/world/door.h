#pragma once
// A tree across the path that falls for the hero who walks into it holding
// its key, the axe.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "player/key.h"

namespace canopy::game {

class HUDaxe;

class Door : public Behaviour {
    CANOPY_REFLECT_ACCESS(Door);

public:
    std::shared_ptr<const Key> key;
    Handle<Animator> anim;  // the door's own, whatever the scene says
    std::shared_ptr<const AudioClip> fxDoor;
    std::shared_ptr<const AudioClip> fxTreeFalling;

    void start() override;
    void onCollisionEnter(const Contact& other) override;
    void CheckColetavel();

private:
    Routine DoorSounds();

    Handle<HUDaxe> hudAxes;
    Handle<BoxCollider> boxCollider;
};

}  // namespace canopy::game

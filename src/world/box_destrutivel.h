#pragma once
// A breakable box: takes a hit from each attack, hops and flashes red, and
// when its health runs out bursts into effects, flings one to four pickups
// and is gone.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class BoxDestrutivel : public Behaviour {
    CANOPY_REFLECT_ACCESS(BoxDestrutivel);

public:
    int health = 0;
    bool invunerable = false;  // cleared after each flash; the box never reads it
    Handle<GameObject> bloodParticle;
    Handle<GameObject> brokenParticle;
    // Entry 0 is the common drop, entry 1 the rare one.
    std::vector<Handle<GameObject>> loots;
    std::shared_ptr<const AudioClip> fxBroken;

    void start() override;
    void onTriggerEnter(const Contact& other) override;
    void DamageEnemy();

private:
    Routine Flash();
    Routine Loot();

    Handle<BoxCollider> box2D;
    Handle<SpriteRenderer> sprite;
    Handle<Rigidbody> rb2d;
    Handle<Camera> cameraScript;
    bool lootWarned = false;
};

}  // namespace canopy::game

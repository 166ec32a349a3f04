#pragma once
// An enemy that wakes when the hero comes near, turns to face it and glides
// straight at it, through the air if need be, at a fixed speed. Hits by the
// short pattern: no health bar, a longer flash, one drop, gone at once.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class EnemyController : public Behaviour {
    CANOPY_REFLECT_ACCESS(EnemyController);

public:
    Handle<GameObject> bloodParticle;
    Handle<GameObject> itemDrop;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;
public:
    int health = 0;
    float distanceAttack = 0;
    float speed = 0;  // only its size counts: the glide goes at the hero
    bool invunerable = false;
    bool isMoving = false;
private:
    Handle<Rigidbody> rb2d;
    Handle<GameObject> player;
    Handle<SpriteRenderer> sprite;

public:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

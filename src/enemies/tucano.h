#pragma once
// A toucan: flies straight at the hero while the hero is near, turns to face
// the hero, and takes hits like the template snake with a longer flash. Each
// hit stops the chase for a second; from then on its chase range is 10.
// Dead, it is invisible for 3 s and goes on flying while its loot falls.
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class Tucano : public Behaviour {
    CANOPY_REFLECT_ACCESS(Tucano);

public:
    std::vector<Handle<GameObject>> loots;  // 0: the common drop, 1: the rare one
    Handle<GameObject> bloodParticle;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;
    Handle<PolygonCollider> pc2D;
public:
    int health = 0;
    int atualHealth = 0;
    Handle<GameObject> barrasHp;
    Handle<GameObject> hpBar;
    float percVida = 0;
    float distanceAttack = 0;  // chase range in the plane; 10 after the first hit
    float speed = 0;           // only its size moves the toucan
    bool invunerable = false;
    bool isMoving = false;
    bool grounded = false;  // kept from the designer's data; never used
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<GameObject> player;
    Handle<SpriteRenderer> sprite;

public:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    float PlayerDistance() const;
    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    void Mova();
    Routine AtkDelay();
    Routine DamageEffect();
    Routine Loot();

    bool ready_ = false;
};

}  // namespace canopy::game

#pragma once
// A dragon that patrols by the template snake's rule under names of its own,
// flashes for only 0.1 s when hit, and at death is simply gone: no sound, no
// blood, no loot.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class DragonEnemy : public Behaviour {
    CANOPY_REFLECT_ACCESS(DragonEnemy);

public:
    float speed = 0;
    int health = 0;  // hits still needed; counts down
    bool grounded = false;  // kept from the designer's data; never used
    bool estaNaParede = false;
    bool estaNoChao = false;
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;  // not driven
    Handle<GameObject> player;  // looked up, not consulted
    Handle<SpriteRenderer> sprite;
public:
    float raioValidaChao = 0;
    float raioValidaParede = 0;
    bool viradoParaDireita = false;
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
    LayerMask solido;
private:
    Handle<Camera> cameraScript;
public:
    bool invunerable = false;

    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    void EnemyMovements();
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

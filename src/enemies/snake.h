#pragma once
// The template enemy: a snake that patrols a ledge, turning at walls and
// edges; takes a fixed number of hits from the hero's attacks, flashing red
// and hopping; shows a small health bar while hurt; and on death bursts into
// blood and flings one to four pickups. The other enemies are variations of it.
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class Snake : public Behaviour {
    CANOPY_REFLECT_ACCESS(Snake);

public:
    Handle<GameObject> bloodParticle;
    std::vector<Handle<GameObject>> loots;  // 0: the common drop, 1: the rare one
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
    Handle<BoxCollider> bc2D;
public:
    int health = 0;
    int atualHealth = 0;
    Handle<GameObject> barrasHp;
    Handle<GameObject> hpBar;
    float percVida = 0;
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
    bool Attacking = true;  // kept from the designer's data; never used
    bool isAlive = true;    // kept from the designer's data; never used
    bool invunerable = false;
    bool grounded = false;
    bool wall = false;
    bool facingRight = false;
    float raioValidaParede = 0;
    float raioValidaChao = 0;
    float speed = 0;
    LayerMask ground;
    std::shared_ptr<const AudioClip> fxHurt1;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();

    // False when a designer reference was missing: the snake stands still.
    bool ready() const { return ready_; }

private:
    void EnemyMovements();
    Routine AtkDelay();
    Routine DamageEffect();
    Routine Loot();

    bool ready_ = false;
};

}  // namespace canopy::game

#pragma once
// A monkey that patrols its ledge like the template snake and, while the hero is within a
// horizontal range, throws a straight projectile the way it faces once per
// attack interval, after a 0.8 s wind-up that holds it still. No health bar;
// its death leaves blood and one dropped item.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class Monkey : public Behaviour {
    CANOPY_REFLECT_ACCESS(Monkey);

public:
    Handle<GameObject> bloodParticle;
    Handle<GameObject> itemDrop;
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
public:
    int health = 0;  // hits still needed; counts down
    Handle<GameObject> groundCheck;
    Handle<GameObject> wallCheck;
    float intervaloAtaque = 0;
    float contagemIntervalo = 0;
    bool atacou = false;
    float distanciaAtaque = 0;
    Handle<GameObject> ataque;  // the projectile
    Handle<GameObject> player;
    Handle<GameObject> arrowSpawn;
    bool Attacking = true;  // kept from the designer's data; never used
    bool isAlive = true;    // kept from the designer's data; never used
    bool invunerable = false;
    bool grounded = false;
    bool wall = false;
    bool facingRight = false;  // decides the side of the throw
    float raioValidaParede = 0;
    float raioValidaChao = 0;
    float speed = 0;
    LayerMask ground;
    std::shared_ptr<const AudioClip> fxHurt2;
    std::shared_ptr<const AudioClip> fxAttackArrow;  // kept from the designer's data; not played
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& other) override;

    void Flip();
    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    void EnemyMovements();
    Routine ArrowTime();
    Routine AtkDelay();
    Routine DamageEffect();

    bool ready_ = false;
};

}  // namespace canopy::game

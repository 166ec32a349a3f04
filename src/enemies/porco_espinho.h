#pragma once
// The porcupine: stays where it is and spreads its quills whenever the hero
// is within a horizontal reach, at most once per interval. Hits, the health
// bar, the flash, death and loot are the template snake's; a hit only plays
// the hurt sound before the damage (no hurt animation, no stop).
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

class PorcoEspinho : public Behaviour {
    CANOPY_REFLECT_ACCESS(PorcoEspinho);

public:
    Handle<GameObject> bloodParticle;
    std::vector<Handle<GameObject>> loots;  // 0: the common drop, 1: the rare one
private:
    Handle<Rigidbody> rb2d;
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;
    Handle<CircleCollider> cc2D;
    Handle<PolygonCollider> pc2D;
public:
    float intervaloAtaque = 0;
    float contagemIntervalo = 0;
    bool atacou = false;
    float distanciaAtaque = 0;
    Handle<GameObject> player;  // linked by the designer, not looked up
    int health = 0;
    int atualHealth = 0;
    Handle<GameObject> barrasHp;
    Handle<GameObject> hpBar;
    float percVida = 0;
    bool Attacking = true;  // kept from the designer's data; never used
    bool isAlive = true;    // never used
    bool invunerable = false;
    float speed = 0;  // turned round by the flash, but nothing moves the porcupine
    LayerMask ground;  // never used
    std::shared_ptr<const AudioClip> fxHurt1;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;

    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    Routine DamageEffect();
    Routine Loot();

    bool ready_ = false;
};

}  // namespace canopy::game

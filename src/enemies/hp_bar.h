#pragma once
// The snake boss's health: takes the hero's hits, shows the boss's health bar
// for the whole fight and flashes like the template snake; at death it drops
// loot and tells the arena, whose tiles give way and whose exit begins.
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
class TileSetDestroy;

class HpBar : public Behaviour {
    CANOPY_REFLECT_ACCESS(HpBar);

public:
    Handle<GameObject> bloodParticle;
    std::vector<Handle<GameObject>> loots;  // 0: the common drop, 1: the rare one
private:
    Handle<Rigidbody> rb2d;
    Handle<SpriteRenderer> sprite;
    Handle<BoxCollider> bc2D;
public:
    int health = 0;
    int atualHealth = 0;  // read by the arena
    Handle<GameObject> barrasHp;
    Handle<GameObject> hpBar;
    float percVida = 0;
    bool invunerable = false;
    bool grounded = false;     // kept from the designer's data; never used
    bool wall = false;         // kept from the designer's data; never used
    bool facingRight = false;  // kept from the designer's data; never used
    float speed = 0;  // reversed by the flash, but it never moves the boss
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;
    Handle<TileSetDestroy> tsd;

public:
    void awake() override;
    void onTriggerEnter(const Contact& other) override;

    void DamageEnemy();

private:
    Routine DamageEffect();
    Routine Loot();
};

}  // namespace canopy::game

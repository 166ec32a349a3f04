#pragma once
// A coral snake rising from its coil: it never moves by itself (its template
// may animate it). Hits, the health bar, death and loot are the template
// snake's without a body: no push, no speed to turn round, no stop.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class Camera;

class SnakeUpDown : public Behaviour {
    CANOPY_REFLECT_ACCESS(SnakeUpDown);

public:
    Handle<GameObject> bloodParticle;
    std::vector<Handle<GameObject>> loots;  // 0: the common drop, 1: the rare one
private:
    Handle<SpriteRenderer> sprite;
    Handle<BoxCollider> bc2D;
public:
    bool invunerable = false;
    int health = 0;
    int atualHealth = 0;
    Handle<GameObject> barrasHp;
    Handle<GameObject> hpBar;
    float percVida = 0;
    std::shared_ptr<const AudioClip> fxHurt1;
    std::shared_ptr<const AudioClip> fxHurt2;
private:
    Handle<Camera> cameraScript;

public:
    void awake() override;
    void onTriggerEnter(const Contact& other) override;

    void DamageEnemy();
    bool ready() const { return ready_; }

private:
    Routine DamageEffect();
    Routine Loot();

    bool ready_ = false;
};

}  // namespace canopy::game

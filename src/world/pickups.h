#pragma once
// Pickups: coins, collectables, potions, the axe potion and key drops, plus
// the gate opened by a key, the object that outlives scene loads and the
// empty loot marker.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/registered.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/smoothing.h"
#include "engine/render/sprite.h"
#include "player/key.h"

namespace canopy::game {

class HUDaxe;
class Player;

class Coin : public Behaviour {
public:
    Handle<GameObject> bloodParticle;
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<CircleCollider> col;
};

class Collectable : public Behaviour {
public:
    std::shared_ptr<const Key> key;
    Handle<GameObject> unlockedBoss;
    void CheckColetavel();
    void UnlockLevel() {}
};

// The first apple of the run registers (engine.registry.get<Apple>(), the
// game's `ap`) and its object lives on through scene loads; a later one on
// another object destroys its own object.
struct KeepFirstApple : duplicates::DestroyNewcomerElsewhere {
    static void registered(Behaviour& apple) { apple.scene().keepAcrossLoads(apple.gameObject()); }
};

class Apple : public Registered<Apple, KeepFirstApple> {};

class Loot : public Behaviour {};

class KeyDrop : public Behaviour {
    CANOPY_REFLECT_ACCESS(KeyDrop);

public:
    int axe = 0;  // not consulted
    std::shared_ptr<const Key> key;
    std::shared_ptr<const AudioClip> fxPickKey;
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Routine KeyEffect();
    Handle<Player> playerScript;
    Handle<SpriteRenderer> sprite;
    Handle<Animator> anim;
};

// Life and mana potions only show their effect; the hero's trigger decides
// whether one is drunk.
class PotionHP : public Behaviour {
public:
    Handle<GameObject> particle;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<Player> playerScript;
};

class PotionMP : public Behaviour {
public:
    Handle<GameObject> particle;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<Player> playerScript;
};

class PotionAxe : public Behaviour {
public:
    Handle<GameObject> bloodParticle;
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<HUDaxe> hudAxes;
    Handle<SpriteRenderer> sprite;
};

}  // namespace canopy::game

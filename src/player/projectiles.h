#pragma once
// The hero's arrow, the straight-flying attack object, and the stand-alone
// mana counter.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace canopy::game {

// Flies along its own right axis and expires after one second, or on its
// first enemy or box.
class Flecha : public Behaviour {
public:
    Handle<GameObject> particle;
    float speed = 0;
    int damage = 0;  // no rule reads it
    void start() override;
    void update() override;
    void onTriggerEnter(const Contact& other) override;

private:
    float timeDestroy = 0;
};

// A melee attack object that flies straight for a while.
class Attack : public Behaviour {
public:
    float speed = 0;
    float timeDestroy = 0;
    void start() override;
    void update() override;
};

// A mana counter of its own that counts down on every space-bar press.
class ManaArrow : public Behaviour {
public:
    int mana = 0;
    std::shared_ptr<const AudioClip> fxMana;
    void update() override;
    void ManaPlayer();
    void PlayerMana();
};

}  // namespace canopy::game

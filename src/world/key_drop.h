#pragma once
// A key lying in the level: touched by the hero, it puts its key on the key
// ring, dims for a moment and goes half a second later.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "player/key.h"

namespace canopy::game {

class Player;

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

}  // namespace canopy::game

#pragma once
// A stomp zone: when the hero enters it, the EnemyPort named "Enemy" takes a
// hit and the zone plays its own animation. The enemy is the one found by
// that name when the zone was created, whichever enemy the zone sits on.
#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class EnemyPort;

class EnemyTrigger : public Behaviour {
    CANOPY_REFLECT_ACCESS(EnemyTrigger);

private:
    Handle<EnemyPort> enemyScript;
    Handle<Animator> anim;
public:
    std::shared_ptr<const AudioClip> fxCoin;  // kept from the designer's data; never played
    std::shared_ptr<const AudioClip> fxHP;    // never played

    void awake() override;
    void onTriggerEnter(const Contact& other) override;

    EnemyPort* target() const { return enemyScript.get(); }
    bool ready() const { return ready_; }

private:
    bool ready_ = false;
};

}  // namespace canopy::game

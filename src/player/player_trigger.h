#pragma once
// The hero's own trigger area: turns contacts with tagged objects into
// damage and pickups.
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace canopy::game {

class Player;
class HUDaxe;

class PlayerTrigger : public Behaviour {
public:
    std::shared_ptr<const AudioClip> fxCoin;
    std::shared_ptr<const AudioClip> fxHP;
    std::shared_ptr<const AudioClip> fxMP;

    void awake() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<Player> playerScript;
    Handle<HUDaxe> hudAxes;
};

}  // namespace canopy::game

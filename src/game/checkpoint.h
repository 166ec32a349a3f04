#pragma once
// Checkpoints: passing one records its position on the game manager; the
// hero's PlayerCheckPoint places the hero there when the level starts.
#include "engine/core/component.h"

namespace canopy::game {

class GameManager;

class CheckPoint : public Behaviour {
public:
    Handle<GameManager> gm;
    void start() override;
    void onTriggerEnter(const Contact& other) override;
};

class PlayerCheckPoint : public Behaviour {
public:
    Handle<GameManager> gm;
    void start() override;
};

}  // namespace canopy::game

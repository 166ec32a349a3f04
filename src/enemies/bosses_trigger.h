#pragma once
// The end of the boss level: begun when the boss dies, it waits 3 s, saves
// the game, hands over to the level flow and starts the win screen's fade.
// It checks the boss's health itself, so beginning it early does nothing.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class HpBar;
class NextLevel;
class Winner;

class BossesTrigger : public Behaviour {
    CANOPY_REFLECT_ACCESS(BossesTrigger);

private:
    Handle<HpBar> hpBoss;
    Handle<Winner> winner;
    Handle<NextLevel> nextLevel;

public:
    void start() override;

private:
    Routine Died();

    bool bossFound_ = false;
};

}  // namespace canopy::game

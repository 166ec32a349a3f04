#pragma once
// The unlock counter and the level select's lock covers: a cover is shown
// over every level above the highest unlocked one.
#include <vector>

#include "engine/core/component.h"

namespace canopy::game {

class LevelUnlocked : public Behaviour {
public:
    // The highest unlocked level number (lives for the run; 1 at program start).
    static int& level(Engine& engine);
    int max_level = 0;
    std::vector<Handle<GameObject>> levelUnlocked;

    void start() override;
    void update() override;

    // Counts the level as passed when it is the highest unlocked one and was
    // entered from the level select.
    static void NextLeveled(Engine& engine);
    void Reset();
};

}  // namespace canopy::game

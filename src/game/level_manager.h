#pragma once
// The win and lose sequences of a level: the win stores the level as passed,
// swaps the level label for the win text and moves on to the next scene in
// build order; the loss goes back to the level select.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy::game {

class LevelManager : public Behaviour {
    CANOPY_REFLECT_ACCESS(LevelManager);

public:
    // The first level manager registered (lives for the run; a destroyed one counts as absent).
    static Handle<LevelManager>& instance(Engine& engine);

    void start() override;
    void YouWin();
    void youLose();

private:
    Handle<GameObject> levelSign;
    Handle<GameObject> gameOverText;  // never set
    Handle<GameObject> youWinText;
    int sceneIndex = 0;
    int levelPassed = 0;

    Routine loadAfter(float delay, int buildIndex);
    Routine loadAfter(float delay, std::string scene);
};

}  // namespace canopy::game

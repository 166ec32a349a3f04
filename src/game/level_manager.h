#pragma once
// The win and lose sequences of a level: the win stores the level as passed,
// swaps the level label for the win text and moves on to the next scene in
// build order; the loss goes back to the level select.
#include "engine/core/reflection.h"
#include "engine/core/registered.h"
#include "engine/core/routine.h"

namespace canopy::game {

// The first level manager to start is the one; a later one destroys its own
// object at the end of the frame (the rest of its start-up still runs).
struct FirstLevelManager : DuplicateRule {
    static constexpr RegisterAt at = RegisterAt::start;
    static void surplus(Behaviour& newcomer, Behaviour&) { newcomer.scene().destroy(newcomer.gameObject()); }
};

class LevelManager : public Registered<LevelManager, FirstLevelManager> {
    CANOPY_REFLECT_ACCESS(LevelManager);

public:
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

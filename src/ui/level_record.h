#pragma once
// A level's record on its button in the level select: the best time the
// level was finished in and the stars its runs have earned, each star lit
// once any run earned it (the level-complete panel gives them). A level not
// finished yet shows none of it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy {
class UIText;
}

namespace canopy::game {

class LevelRecord : public Behaviour {
public:
    std::string level;                      // the level's scene, "Level01"
    Handle<UIText> best;                    // shows the best time, "1:04"
    std::vector<Handle<GameObject>> stars;  // in the order of LevelStats::starsEarned

    void start() override;

    // Minutes and whole seconds: "1:04".
    static std::string shortClock(int milliseconds);
};

}  // namespace canopy::game

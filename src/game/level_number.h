#pragma once
// The level label: "Level " and the scene's build index, put back every
// frame if something else wrote over it.
#include <string>

#include "engine/core/component.h"

namespace canopy {
class UIText;
}

namespace canopy::game {

class LevelNumber : public Behaviour {
public:
    Handle<UIText> text;
    int sceneIndex = 0;

    void start() override;
    void update() override;

private:
    // The words for `shownIndex_`, made again only when the index changes.
    std::string words_;
    int shownIndex_ = 0;
};

}  // namespace canopy::game

#pragma once
// The level label: "Level " and the scene's build index, rewritten every frame.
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
};

}  // namespace canopy::game

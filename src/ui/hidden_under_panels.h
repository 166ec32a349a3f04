#pragma once
// A screen button that steps aside while a panel that stops play is up: the
// game paused (its panel, or the options opened from it), or another panel
// that takes the keys on screen, such as the level-complete panel. While
// hidden it is neither drawn nor pressed; it comes back when the panel goes.
// The pause button carries it, so that it does not stand bright over the
// darkened panels, nor pause a level that is already over.
#include <vector>

#include "engine/core/component.h"

namespace canopy {
class UINavigation;
}

namespace canopy::game {

class HiddenUnderPanels : public Behaviour {
public:
    void start() override;
    void update() override;

private:
    void show(bool shown);

    std::vector<Handle<UINavigation>> panels_;  // the scene's panels that take the keys, found at start
    bool shown_ = true;
};

}  // namespace canopy::game

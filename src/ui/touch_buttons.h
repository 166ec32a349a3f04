#pragma once
// The level's on-screen run, jump and attack buttons, shown only where
// there is touch: from the first finger on the screen, and at the start of
// a level when the last input was a touch. A key or pad press does not hide
// them in the middle of a level. The settings file can force them on or off,
// and sets their size.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class TouchButtons : public Behaviour {
    CANOPY_REFLECT_ACCESS(TouchButtons);

public:
    // The buttons shown and hidden together.
    std::vector<Handle<GameObject>> buttons;

    void start() override;
    void update() override;
    bool shown() const { return shown_; }

private:
    void show(bool on);
    void resize();
    bool shown_ = false;
    float appliedSize_ = 0;  // the size the buttons were last given
};

}  // namespace canopy::game

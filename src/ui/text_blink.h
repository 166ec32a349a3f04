#pragma once
// A blinking screen label (a title card's "press to start") whose scene
// moves on at once to the next scene in build order.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class UIText;
}

namespace canopy::game {

class TextBlink : public Behaviour {
    CANOPY_REFLECT_ACCESS(TextBlink);

public:
    Handle<UIText> flashingMenu;
    std::string textMenu;
    float timeFlashing = 0;

    void start() override;
    void update() override;

private:
    Routine FlashMenu();
};

}  // namespace canopy::game

#pragma once
// A screen label that blinks: hidden for half a second, shown for a second,
// then hidden and shown in turns of half a second.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class UIText;
}

namespace canopy::game {

class BlinkText : public Behaviour {
    CANOPY_REFLECT_ACCESS(BlinkText);

public:
    float timer = 0;  // designer data; the blink keeps its own half seconds
    Handle<UIText> txt;

    void start() override;

private:
    void show(bool on);
    Routine Desativa();
};

}  // namespace canopy::game

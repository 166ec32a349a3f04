#include "ui/fade_steps.h"

namespace canopy::game {

Routine alphaRamp(std::function<void(float)> setAlpha, float from, float step, float wait, float limit) {
    float a = from;
    do {
        setAlpha(a);
        co_await seconds(wait);
        a += step;
    } while (step > 0 ? a <= limit : a >= limit);
}

}  // namespace canopy::game

#pragma once
// The shop's answer to an offer the player cannot pay for yet: the hint line
// under the offers says how many coins it takes, for a few seconds, then the
// hint comes back. (A bought offer answers by itself: the coins go down and
// the next offer takes its place.)
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class UIText;
}

namespace canopy::game {

class ShopNotice : public Behaviour {
    CANOPY_REFLECT_ACCESS(ShopNotice);

public:
    Handle<UIText> line;    // the hint line that carries the notice
    float showFor = 2.5f;   // seconds a notice stays

    void start() override;
    // An offer's button calls it before it tries to buy, with its price.
    void Afford(int price);

private:
    Routine Restore();

    std::string hint_;
    int notices_ = 0;  // notices given: only the last one's wait brings the hint back
};

}  // namespace canopy::game

#pragma once
// A picture in the world that belongs with the sign next to it (the key for
// the action the sign teaches). While the sign's words are held in view as
// they fade out at the screen's edge, the picture is held with them, where
// it stands beside them, instead of sliding over them or off the screen.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class BesideSign : public Behaviour {
public:
    // How far (world units) the sign's anchor may stand from the picture;
    // with no sign as near, the picture stands alone.
    float reach = 7;

    void start() override;
};

}  // namespace canopy::game

#pragma once
// Words in the world that, kept on screen while they fade out, give way to
// the other words near them: a sign held at the screen's edge as the hero
// walks on stops short of the next sign's words instead of running into them.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace canopy::game {

class GivesWay : public Behaviour {
public:
    // How far (world units) the other words' anchors may stand; those
    // further off are never on screen with these.
    float reach = 30;

    void start() override;
};

}  // namespace canopy::game

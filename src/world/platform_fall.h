#pragma once
// A platform that holds still until the hero lands on it, then drops away
// and is gone.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"

namespace canopy::game {

class PlatformFall : public Behaviour {
    CANOPY_REFLECT_ACCESS(PlatformFall);

public:
    float fallDelay = 0;  // seconds from the hero's touch to the drop

    void start() override;
    void onCollisionEnter(const Contact& other) override;

private:
    Routine Fall();

    Handle<Rigidbody> rb2d;
};

}  // namespace canopy::game

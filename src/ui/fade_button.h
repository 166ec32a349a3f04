#pragma once
// A picture in the world (a key or button drawing) that stays hidden until
// the hero first comes near, then rises into view while the hero is there
// and fades when it leaves.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class SpriteRenderer;
}

namespace canopy::game {

class FadeButton : public Behaviour {
    CANOPY_REFLECT_ACCESS(FadeButton);

public:
    void start() override;
    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;

private:
    Handle<SpriteRenderer> sprite;

    void setAlpha(float a);
    Routine FadeOut();
    Routine FadeIn();
};

}  // namespace canopy::game

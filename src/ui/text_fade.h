#pragma once
// A sign written in the world that shows while the hero stands near it:
// its text rises into view when the hero enters and fades when it leaves.
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace canopy {
class TextMesh;
}

namespace canopy::game {

class TextFade : public Behaviour {
    CANOPY_REFLECT_ACCESS(TextFade);

public:
    void start() override;
    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;

private:
    Handle<TextMesh> sprite;

    void setAlpha(float a);
    Routine FadeOut();
    Routine FadeIn();
};

}  // namespace canopy::game

#pragma once
// A wall that fades out and is removed when the hero walks into it (a
// hidden passage).
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/render/components.h"

namespace canopy::game {

class FadeHideWall : public Behaviour {
    CANOPY_REFLECT_ACCESS(FadeHideWall);

public:
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Routine FadeIn();

    Handle<TilemapRenderer> sprite;
};

}  // namespace canopy::game

#pragma once
// The axe potion: touched by the hero, it shows its effect and the axe icon.
#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace canopy::game {

class HUDaxe;

class PotionAxe : public Behaviour {
public:
    Handle<GameObject> bloodParticle;
    void start() override;
    void onTriggerEnter(const Contact& other) override;

private:
    Handle<HUDaxe> hudAxes;
    Handle<SpriteRenderer> sprite;
};

}  // namespace canopy::game

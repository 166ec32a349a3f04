#pragma once
// Starts the closing fade of a level when the hero arrives, or when the
// boss arena calls it after the boss is beaten.
#include "engine/core/component.h"

namespace canopy {
class Animator;
class SpriteRenderer;
class UIImage;
}

namespace canopy::game {

class Winner : public Behaviour {
public:
    Handle<UIImage> black;          // designer data; nothing reads it
    Handle<Animator> anim;
    Handle<SpriteRenderer> sprite;  // never set

    void onTriggerEnter(const Contact& other) override;
    void FadeInok();
};

}  // namespace canopy::game

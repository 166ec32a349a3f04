#pragma once
// The picture beside a sign that shows how to do an action on the device the
// player plays with: the key it is mapped to, the pad's button, or the touch
// screen's button. It changes as soon as the player picks up another device
// or remaps the action; its fading is the sign's own (FadeButton).
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "ui/control_words.h"

namespace canopy {
class SpriteRenderer;
}

namespace canopy::game {

class ControlPicture : public Behaviour {
    CANOPY_REFLECT_ACCESS(ControlPicture);

public:
    // An action of the options' controls page ("Jump", "Punch", "Shoot"...);
    // empty leaves the picture the level gives.
    std::string action;

    void start() override;
    void update() override;

private:
    void show();

    Handle<SpriteRenderer> sprite_;
    ShownControls controls_;
};

// The name of the picture that shows `action` on `device`
// ("sprites/ui.json#key_space", "#pad_1", "#button_jump"); empty when the
// device has no control for it.
std::string controlPictureName(Engine& engine, Device device, const std::string& action);

}  // namespace canopy::game

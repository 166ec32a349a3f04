#pragma once
// A sign that names a control in the words of the device the player plays
// with: "{Jump}" in its text reads as the key the jump is mapped to ("Space"),
// the pad's button ("East") or the touch button ("jump button"), and changes
// as soon as the player remaps the action or picks up another device. A sign
// without braces is left as it is.
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace canopy {
class TextMesh;
}

namespace canopy::game {

class ControlWords : public Behaviour {
public:
    void start() override;
    void update() override;

private:
    void show(Device device);

    Handle<TextMesh> text_;
    std::string written_;  // the sign's own text, with the actions in braces
    std::string shown_;
    Device device_ = Device::None;
    InputRemap remap_;  // the keys the words were put in
};

// `text` with each "{Action}" (an action of the options' controls page:
// "Move left", "Jump", "Punch", "Shoot"...) put in the words of `device`.
// An action the device has no control for reads as the action itself.
std::string withControlWords(Engine& engine, Device device, const std::string& text);

}  // namespace canopy::game

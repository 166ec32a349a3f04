#pragma once
// A sign that names a control in the words of the device the player plays
// with: "{Jump}" in its text reads as the key the jump is mapped to ("Space"),
// the pad's button ("East") or the touch button ("jump button"), and changes
// as soon as the player remaps the action or picks up another device. A sign
// without braces is left as it is.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"

namespace canopy {
class TextMesh;
}

namespace canopy::game {

// The device whose controls a sign shows, and the keys and buttons it showed
// them as. Before any input that is the keyboard on a desktop and touch on a
// phone; then the device last used.
class ShownControls {
public:
    // True when the sign must show its controls again: at the first call,
    // once the player picked up another device, or after a remapping.
    bool changed(Engine& engine);
    Device device() const { return device_; }

private:
    Device device_ = Device::None;
    std::uint64_t remapVersion_ = 0;
};

class ControlWords : public Behaviour {
public:
    void start() override;
    void update() override;

private:
    void show();

    Handle<TextMesh> text_;
    std::string written_;  // the sign's own text, with the actions in braces
    std::string shown_;
    ShownControls controls_;
};

// The key and the pad button that do `action` (an action of the options'
// controls page) now, as the player mapped them (the pad's fixed button
// where it has no remappable one); nothing when that device has no control
// for it.
std::optional<KeyCode> keyFor(Engine& engine, const std::string& action);
std::optional<int> buttonFor(Engine& engine, const std::string& action);

// The on-screen button that does `action` on a touch screen: the words a
// sign calls it by and its picture's name ("jump" for "button_jump").
struct TouchControl {
    const char* action;
    const char* word;
    const char* picture;
};
const TouchControl* touchControlFor(const std::string& action);

// `text` with each "{Action}" (an action of the options' controls page:
// "Move left", "Jump", "Punch", "Shoot"...) put in the words of `device`.
// An action the device has no control for reads as the action itself.
std::string withControlWords(Engine& engine, Device device, const std::string& text);

}  // namespace canopy::game

#pragma once
// Input state for one frame: keys and joystick buttons held, pressed this
// frame and released this frame; the virtual axis and buttons; touches.
// Events arrive between frames (from the window or from an input script)
// and become visible together at the start of the next frame.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace canopy {

enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Left, Right, Up, Down,
    Space, Return, Escape, Tab, Backspace, CapsLock,
    LeftControl, RightControl, LeftShift, RightShift, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// Names as scripts and the settings file write them: "Space", "LeftControl", "A".
std::string_view keyName(KeyCode key);
std::optional<KeyCode> keyFromName(std::string_view name);

constexpr int kJoystickButtons = 16;
// Joystick 1's d-pad, reported as buttons after the face, shoulder, back
// and start buttons (0 to 7).
constexpr int kDpadUp = 8, kDpadDown = 9, kDpadLeft = 10, kDpadRight = 11;

enum class TouchPhase { Began, Moved, Stationary, Ended };
struct Touch {
    int id = 0;
    Vec2 position;  // window pixels, origin top-left
    TouchPhase phase = TouchPhase::Began;
};

// The mouse's pointer number among the touches; every other number is a finger.
constexpr int kMousePointer = -1;

// What the player last played with: the keyboard (or the mouse), a
// joystick, or fingers on a touch screen.
enum class Device { None, Keyboard, Joystick, Touch };

struct InputEvent {
    enum class Type {
        KeyDown, KeyUp, ButtonDown, ButtonUp, StickX, StickY, TouchDown, TouchMove, TouchUp,
        FocusLost,       // the window stopped receiving the player's input
        JoystickAdded,   // joystick 1 is now the pad named `name`
        JoystickRemoved  // joystick 1 was unplugged
    };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;      // joystick 1 button, 0 south, 1 east, 2 west, 3 north, 4 left shoulder, 5 right shoulder, 8-11 d-pad
    float value = 0;     // stick position in [-1, 1]
    int touchId = 0;
    Vec2 position;
    std::string name;    // JoystickAdded: the pad's name
};

// How the virtual axes and buttons are made from keys and joystick buttons
// (the game's input map gives them; see input_map.h).
struct InputBindings {
    struct Axis {
        std::vector<KeyCode> negative, positive;
        bool stickX = false;  // the left stick's horizontal position counts too
    };
    struct Button {
        std::vector<KeyCode> keys;
        std::vector<int> joystickButtons;
    };
    std::map<std::string, Axis, std::less<>> axes;
    std::map<std::string, Button, std::less<>> buttons;
};

// The player's remapping of the physical keyboard and joystick. Each entry
// names, for a key or button the game reads, the physical one that presses
// it. A physical key that no entry names passes through as itself, unless it
// is itself a remapped game key (then it does nothing). Only device events
// are remapped: input scripts and tests already speak in the game's keys.
struct InputRemap {
    std::map<KeyCode, KeyCode> keys;       // game key -> physical key
    std::map<int, int> buttons;    // game joystick button -> physical button
};

class WorldInput;

class Input {
public:
    // No virtual axis or button, and every key passes as itself, until the
    // game hands over its input map.
    void queue(const InputEvent& e) { queued_.push_back(e); }
    // An event from a physical device, remapped first (see InputRemap).
    void queueDevice(const InputEvent& e);
    // The events waiting for the next frame, in the order they came.
    const std::vector<InputEvent>& queued() const { return queued_; }
    // Makes the queued events this frame's edges (called by the engine).
    // `worldStill`: the frame begins with the game world's clock standing
    // still (the game is paused); see WorldInput.
    void beginFrame(bool worldStill = false);
    // Whether this frame began with the world's clock standing still.
    bool worldStill() const { return worldStill_; }
    // This frame's input as the game world takes it (see WorldInput).
    WorldInput world() const;

    bool key(KeyCode k) const { return held_[idx(k)]; }
    bool keyDown(KeyCode k) const { return down_[idx(k)]; }
    bool keyUp(KeyCode k) const { return up_[idx(k)]; }

    bool button(int b) const { return validButton(b) && buttonHeld_[b]; }
    bool buttonDown(int b) const { return validButton(b) && buttonDown_[b]; }
    bool buttonUp(int b) const { return validButton(b) && buttonUp_[b]; }
    float stickX() const { return stick_.x; }
    float stickY() const { return stick_.y; }

    // Virtual axis in [-1, 1]: keys give whole steps, the stick its analog value.
    float axis(std::string_view name) const;
    bool virtualButton(std::string_view name) const;
    bool virtualButtonDown(std::string_view name) const;
    bool virtualButtonUp(std::string_view name) const;

    const std::vector<Touch>& touches() const { return touches_; }

    // The device of the latest press (key, joystick button or stick, finger);
    // a mouse click counts as the keyboard. Lasts for the run.
    Device lastDevice() const { return lastDevice_; }
    // Whether a finger has touched the screen at any time in the run.
    bool touchSeen() const { return touchSeen_; }
    // This frame: the window lost focus; joystick 1 was unplugged.
    bool focusLost() const { return focusLost_; }
    bool joystickUnplugged() const { return joystickUnplugged_; }
    // The keys and joystick buttons the player physically pressed this frame,
    // before the remapping (what a screen that remaps them listens for).
    const std::vector<KeyCode>& physicalKeysDown() const { return physicalKeysDown_; }
    const std::vector<int>& physicalButtonsDown() const { return physicalButtonsDown_; }
    // While listening, a physical key or button press is only recorded for
    // the screen that listens: it presses no game key, so that the key a
    // player picks does not also save, jump or pause.
    void setListening(bool on) { listening_ = on; }
    // The name of joystick 1, empty while none is plugged in.
    const std::string& joystickName() const { return joystickName_; }

    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }
    void setRemap(InputRemap remap) {
        remap_ = std::move(remap);
        ++remapVersion_;
    }
    const InputRemap& remap() const { return remap_; }
    // Moves on with every remapping set (a rebind, a reset, settings read),
    // so that what shows the controls can tell it must look again.
    std::uint64_t remapVersion() const { return remapVersion_; }

    // Forgets everything held (the window lost focus).
    void releaseAll();

private:
    static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
    static bool validButton(int b) { return b >= 0 && b < kJoystickButtons; }
    template <class Pred>
    bool anyBound(std::string_view name, Pred pred) const;

    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kJoystickButtons> buttonHeld_{}, buttonDown_{}, buttonUp_{};
    Vec2 stick_;
    std::vector<Touch> touches_;
    Device lastDevice_ = Device::None;
    bool touchSeen_ = false, focusLost_ = false, joystickUnplugged_ = false, listening_ = false;
    bool worldStill_ = false;
    std::string joystickName_;
    std::vector<InputEvent> queued_;
    std::vector<KeyCode> physicalKeysDown_, queuedPhysicalKeys_;
    std::vector<int> physicalButtonsDown_, queuedPhysicalButtons_;
    InputBindings bindings_;
    InputRemap remap_;
    std::uint64_t remapVersion_ = 0;
};

// The keys, buttons and axes as the game world (the hero and what it works)
// reads them. In a frame that began with the world's clock standing still
// (the game paused) nothing is held or pressed for the world: what a player
// presses on a pause panel works the panel, and does not jump, run or shoot
// once the game goes on, also in the frame where the panel resumes it.
// Releases come through as they are, so a key let go during the pause does
// not leave the hero running. Menus and the pause key read Input itself.
class WorldInput {
public:
    explicit WorldInput(const Input& in) : in_(in) {}

    bool key(KeyCode k) const { return live() && in_.key(k); }
    bool keyDown(KeyCode k) const { return live() && in_.keyDown(k); }
    bool keyUp(KeyCode k) const { return in_.keyUp(k); }
    bool button(int b) const { return live() && in_.button(b); }
    bool buttonDown(int b) const { return live() && in_.buttonDown(b); }
    bool buttonUp(int b) const { return in_.buttonUp(b); }
    float axis(std::string_view name) const { return live() ? in_.axis(name) : 0.0f; }
    bool virtualButton(std::string_view name) const { return live() && in_.virtualButton(name); }
    bool virtualButtonDown(std::string_view name) const { return live() && in_.virtualButtonDown(name); }
    bool virtualButtonUp(std::string_view name) const { return in_.virtualButtonUp(name); }

private:
    bool live() const { return !in_.worldStill(); }
    const Input& in_;
};

inline WorldInput Input::world() const { return WorldInput(*this); }

}  // namespace canopy

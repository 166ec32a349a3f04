#include "engine/input/input.h"

#include <algorithm>
#include <utility>

namespace canopy {
namespace {
constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down",
    "Space", "Return", "Escape", "Tab", "Backspace", "CapsLock",
    "LeftControl", "RightControl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));
}  // namespace

std::string_view keyName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

std::optional<KeyCode> keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

namespace {
// Every game key or button whose entry names `physical`; `physical` itself
// when no entry names it and it is not a remapped game key; else nothing.
template <class K>
std::vector<K> remapped(const std::map<K, K>& table, K physical) {
    std::vector<K> out;
    for (const auto& [game, phys] : table)
        if (phys == physical) out.push_back(game);
    if (out.empty() && !table.contains(physical)) out.push_back(physical);
    return out;
}
}  // namespace

void Input::queueDevice(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            if (e.type == InputEvent::Type::KeyDown && e.key != KeyCode::None) {
                queuedPhysicalKeys_.push_back(e.key);
                if (listening_) return;
            }
            for (KeyCode k : remapped(remap_.keys, e.key)) {
                InputEvent m = e;
                m.key = k;
                queue(m);
            }
            return;
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp:
            if (e.type == InputEvent::Type::ButtonDown && validButton(e.button)) {
                queuedPhysicalButtons_.push_back(e.button);
                if (listening_) return;
            }
            for (int b : remapped(remap_.buttons, e.button)) {
                InputEvent m = e;
                m.button = b;
                queue(m);
            }
            return;
        default: queue(e); return;
    }
}

void Input::beginFrame(bool worldStill) {
    worldStill_ = worldStill;
    down_.fill(false);
    up_.fill(false);
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    focusLost_ = joystickUnplugged_ = false;
    physicalKeysDown_ = std::exchange(queuedPhysicalKeys_, {});
    physicalButtonsDown_ = std::exchange(queuedPhysicalButtons_, {});
    // A press kept from the game while listening still tells what the player plays with.
    if (!physicalKeysDown_.empty()) lastDevice_ = Device::Keyboard;
    if (!physicalButtonsDown_.empty()) lastDevice_ = Device::Joystick;
    // Touches that ended last frame are gone; the rest stand still unless moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;

    for (const InputEvent& e : queued_) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                if (e.key == KeyCode::None) break;
                if (!held_[idx(e.key)]) down_[idx(e.key)] = true;
                held_[idx(e.key)] = true;
                lastDevice_ = Device::Keyboard;
                break;
            case InputEvent::Type::KeyUp:
                if (e.key == KeyCode::None || !held_[idx(e.key)]) break;
                up_[idx(e.key)] = true;
                held_[idx(e.key)] = false;
                break;
            case InputEvent::Type::ButtonDown:
                if (!validButton(e.button)) break;
                if (!buttonHeld_[e.button]) buttonDown_[e.button] = true;
                buttonHeld_[e.button] = true;
                lastDevice_ = Device::Joystick;
                break;
            case InputEvent::Type::ButtonUp:
                if (!validButton(e.button) || !buttonHeld_[e.button]) break;
                buttonUp_[e.button] = true;
                buttonHeld_[e.button] = false;
                break;
            case InputEvent::Type::StickX:
            case InputEvent::Type::StickY:
                (e.type == InputEvent::Type::StickX ? stick_.x : stick_.y) = std::clamp(e.value, -1.0f, 1.0f);
                if (e.value != 0) lastDevice_ = Device::Joystick;
                break;
            case InputEvent::Type::TouchDown:
                if (e.touchId == kMousePointer) {
                    lastDevice_ = Device::Keyboard;
                } else {
                    lastDevice_ = Device::Touch;
                    touchSeen_ = true;
                }
                std::erase_if(touches_, [&](const Touch& t) { return t.id == e.touchId; });
                touches_.push_back({e.touchId, e.position, TouchPhase::Began});
                break;
            case InputEvent::Type::TouchMove:
                for (auto& t : touches_)
                    if (t.id == e.touchId) {
                        t.position = e.position;
                        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                    }
                break;
            case InputEvent::Type::TouchUp:
                for (auto& t : touches_)
                    if (t.id == e.touchId) t.phase = TouchPhase::Ended;
                break;
            case InputEvent::Type::FocusLost: focusLost_ = true; break;
            case InputEvent::Type::JoystickAdded: joystickName_ = e.name; break;
            case InputEvent::Type::JoystickRemoved:
                joystickUnplugged_ = true;
                joystickName_.clear();
                stick_ = {};
                if (lastDevice_ == Device::Joystick) lastDevice_ = Device::Keyboard;
                break;
        }
    }
    queued_.clear();
}

void Input::releaseAll() {
    for (size_t i = 0; i < kKeys; ++i)
        if (held_[i]) {
            InputEvent e;
            e.type = InputEvent::Type::KeyUp;
            e.key = static_cast<KeyCode>(i);
            queue(e);
        }
    for (int b = 0; b < kJoystickButtons; ++b)
        if (buttonHeld_[b]) {
            InputEvent e;
            e.type = InputEvent::Type::ButtonUp;
            e.button = b;
            queue(e);
        }
}

float Input::axis(std::string_view name) const {
    auto it = bindings_.axes.find(name);
    if (it == bindings_.axes.end()) return 0;
    const auto& a = it->second;
    float v = 0;
    if (std::any_of(a.negative.begin(), a.negative.end(), [&](KeyCode k) { return key(k); })) v -= 1;
    if (std::any_of(a.positive.begin(), a.positive.end(), [&](KeyCode k) { return key(k); })) v += 1;
    if (v == 0 && a.stickX) v = stick_.x;
    return std::clamp(v, -1.0f, 1.0f);
}

template <class Pred>
bool Input::anyBound(std::string_view name, Pred pred) const {
    auto it = bindings_.buttons.find(name);
    if (it == bindings_.buttons.end()) return false;
    for (KeyCode k : it->second.keys)
        if (pred(true, static_cast<int>(k))) return true;
    for (int b : it->second.joystickButtons)
        if (pred(false, b)) return true;
    return false;
}

bool Input::virtualButton(std::string_view name) const {
    return anyBound(name, [&](bool isKey, int v) { return isKey ? key(static_cast<KeyCode>(v)) : button(v); });
}
bool Input::virtualButtonDown(std::string_view name) const {
    return anyBound(name, [&](bool isKey, int v) { return isKey ? keyDown(static_cast<KeyCode>(v)) : buttonDown(v); });
}
bool Input::virtualButtonUp(std::string_view name) const {
    return anyBound(name, [&](bool isKey, int v) { return isKey ? keyUp(static_cast<KeyCode>(v)) : buttonUp(v); });
}

}  // namespace canopy

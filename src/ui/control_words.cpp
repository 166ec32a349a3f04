#include "ui/control_words.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "engine/render/components.h"
#include "engine/settings/settings.h"
#include "ui/remapping.h"

namespace canopy::game {
namespace {

std::string controlWord(Engine& engine, Device device, const std::string& action) {
    switch (device) {
        case Device::Touch: {
            const TouchControl* t = touchControlFor(action);
            return t ? std::string(t->word) : action;
        }
        case Device::Joystick: {
            const std::optional<int> b = buttonFor(engine, action);
            return b ? remapping::buttonLabel(*b) : action;
        }
        case Device::Keyboard:
        case Device::None:
            break;
    }
    const std::optional<KeyCode> k = keyFor(engine, action);
    return k ? remapping::keyLabel(*k) : action;
}

}  // namespace

// The touch buttons by what they show: arrows to run, a fist, an arrow up
// for the jump, a bow.
const TouchControl* touchControlFor(const std::string& action) {
    static constexpr TouchControl kTouch[] = {
        {"Move left", "left button", "left"},   {"Move right", "right button", "right"},
        {"Jump", "jump button", "jump"},        {"Punch", "punch button", "punch"},
        {"Shoot", "bow button", "arrow"},       {"Drop down", "down button", "down"},
        {"Pause", "pause button", "pause"},
    };
    for (const TouchControl& t : kTouch)
        if (action == t.action) return &t;
    return nullptr;
}

std::optional<KeyCode> keyFor(Engine& engine, const std::string& action) {
    for (const auto& k : gameInputMap(engine).keys)
        if (k.action == action) return remapping::boundKey(engine.input.remap(), k.key);
    return std::nullopt;
}

std::optional<int> buttonFor(Engine& engine, const std::string& action) {
    const InputMap& map = gameInputMap(engine);
    for (const auto& b : map.joystickButtons)
        if (b.action == action) return remapping::boundButton(engine.input.remap(), b.button);
    // An action the pad does with a fixed button (drop down on the d-pad,
    // pause on start): the pad's button of the game button its key presses.
    for (const auto& k : map.keys) {
        if (k.action != action) continue;
        for (const auto& [name, button] : map.bindings.buttons)
            if (std::find(button.keys.begin(), button.keys.end(), k.key) != button.keys.end() &&
                !button.joystickButtons.empty())
                return button.joystickButtons.front();
    }
    return std::nullopt;
}

std::string withControlWords(Engine& engine, Device device, const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) break;
        out.append(text, at, open - at);
        out += controlWord(engine, device, text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    out.append(text, at, std::string::npos);
    return out;
}

bool ShownControls::changed(Engine& engine) {
    const Device last = engine.input.lastDevice();
    const Device device = last != Device::None     ? last
                          : device_ != Device::None ? device_
                          : kTouchScreenDevice      ? Device::Touch
                                                    : Device::Keyboard;
    const std::uint64_t remap = engine.input.remapVersion();
    if (device == device_ && remap == remapVersion_) return false;
    device_ = device;
    remapVersion_ = remap;
    return true;
}

void ControlWords::start() {
    text_ = gameObject().getComponent<TextMesh>();
    if (TextMesh* t = text_.get()) written_ = t->text;
    if (written_.find('{') == std::string::npos) {
        setEnabled(false);
        return;
    }
    show();
}

void ControlWords::update() { show(); }

// Words change only with the device or a remapped key.
void ControlWords::show() {
    if (!controls_.changed(engine())) return;
    std::string words = withControlWords(engine(), controls_.device(), written_);
    if (words == shown_) return;
    shown_ = std::move(words);
    if (TextMesh* t = text_.get()) t->text = shown_;
}

CANOPY_REFLECT(ControlWords) {}

}  // namespace canopy::game

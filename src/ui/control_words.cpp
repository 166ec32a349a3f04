#include "ui/control_words.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "engine/render/components.h"
#include "engine/settings/settings.h"
#include "ui/remapping.h"

namespace canopy::game {
namespace {

// The touch buttons by what they show: arrows to run, a fist, an arrow up
// for the jump, a bow.
std::string touchWord(const std::string& action) {
    if (action == "Move left") return "left button";
    if (action == "Move right") return "right button";
    if (action == "Jump") return "jump button";
    if (action == "Punch") return "punch button";
    if (action == "Shoot") return "bow button";
    if (action == "Drop down") return "down button";
    if (action == "Pause") return "pause button";
    return action;
}

std::string controlWord(Engine& engine, Device device, const std::string& action) {
    const InputMap& map = gameInputMap(engine);
    const InputRemap& remap = engine.input.remap();
    switch (device) {
        case Device::Touch: return touchWord(action);
        case Device::Joystick:
            for (const auto& b : map.joystickButtons)
                if (b.action == action) return remapping::buttonLabel(remapping::boundButton(remap, b.button));
            return action;
        case Device::Keyboard:
        case Device::None:
            break;
    }
    for (const auto& k : map.keys)
        if (k.action == action) return remapping::keyLabel(remapping::boundKey(remap, k.key));
    return action;
}

}  // namespace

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

void ControlWords::start() {
    text_ = gameObject().getComponent<TextMesh>();
    if (TextMesh* t = text_.get()) written_ = t->text;
    if (written_.find('{') == std::string::npos) {
        setEnabled(false);
        return;
    }
    show(kTouchScreenDevice ? Device::Touch : Device::Keyboard);
}

void ControlWords::update() {
    const Device last = engine().input.lastDevice();
    const Device device = last == Device::None ? device_ : last;
    // Words change only with the device or a remapped key.
    const InputRemap& remap = engine().input.remap();
    if (device == device_ && remap.keys == remap_.keys && remap.buttons == remap_.buttons) return;
    show(device);
}

void ControlWords::show(Device device) {
    device_ = device;
    remap_ = engine().input.remap();
    std::string words = withControlWords(engine(), device, written_);
    if (words == shown_) return;
    shown_ = std::move(words);
    if (TextMesh* t = text_.get()) t->text = shown_;
}

CANOPY_REFLECT(ControlWords) {}

}  // namespace canopy::game

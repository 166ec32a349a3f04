#include "ui/controls_hint.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"
#include "ui/remapping.h"

namespace canopy::game {
namespace {

// "Jump: Space   Punch: Left Ctrl ...", three to a line so that every line
// fits the menu's width.
template <class Entries, class Label>
std::string lines(const std::string& lead, const Entries& entries, Label label) {
    std::string out = lead;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += i % 3 == 0 ? "\n" : "   ";
        out += entries[i].action + ": " + label(entries[i]);
    }
    return out;
}

}  // namespace

std::string controlsText(Engine& engine, Device device) {
    const InputMap& map = gameInputMap(engine);
    const InputRemap& remap = engine.input.remap();
    switch (device) {
        case Device::Touch:
            return "Touch the arrows at the bottom left to run,\nand the buttons at the bottom right to jump, punch and shoot";
        case Device::Joystick: {
            const std::string& name = engine.input.joystickName();
            return lines("Pad" + (name.empty() ? std::string() : " " + name) + "\n", map.joystickButtons,
                            [&](const InputMap::ButtonAction& b) {
                                return remapping::buttonLabel(remapping::boundButton(remap, b.button));
                            });
        }
        case Device::Keyboard:
        case Device::None:
            break;
    }
    return lines("", map.keys, [&](const InputMap::KeyAction& k) {
        return remapping::keyLabel(remapping::boundKey(remap, k.key));
    });
}

void ControlsHint::start() { show(kTouchScreenDevice ? Device::Touch : Device::Keyboard); }

void ControlsHint::update() {
    const Device last = engine().input.lastDevice();
    // The keys may have been remapped, or the pad renamed, since: always the current words.
    show(last == Device::None ? shown_ : last);
}

void ControlsHint::show(Device device) {
    shown_ = device;
    std::string text = controlsText(engine(), device);
    if (text == shownText_) return;
    shownText_ = std::move(text);
    if (UIText* t = gameObject().getComponent<UIText>()) t->text = shownText_;
}

CANOPY_REFLECT(ControlsHint) {}

}  // namespace canopy::game

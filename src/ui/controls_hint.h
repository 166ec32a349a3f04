#pragma once
// The line at the foot of the main menu that tells a new player the
// controls of the device they play with: the keys (as the player mapped
// them), the pad's buttons, or the touch buttons. It changes as soon as the
// player picks up another device.
#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

class ControlsHint : public Behaviour {
public:
    void start() override;
    void update() override;

    // The device whose controls are shown; before any input, the keyboard on
    // a desktop and touch on a phone.
    Device shownDevice() const { return shown_; }

private:
    void show(Device device);

    Device shown_ = Device::None;
    std::string shownText_;
};

// The controls of `device` as the hint shows them, a few lines.
std::string controlsText(Engine& engine, Device device);

}  // namespace canopy::game

#pragma once
// The on-screen down button: hidden and unpressable until a drop-through
// floor shows it, and then only where the HUD's touch buttons show.
#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

class ButtonDownSome : public Behaviour {
public:
    void start() override;
    void Some();
    void Aparece();

private:
    void show(bool on);

    Handle<UIImage> image;
    Handle<UIButton> button;
};

}  // namespace canopy::game

#pragma once
// A button that grows to six times its size on request.
#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

class ButtonResizes : public Behaviour {
public:
    void start() override;
    void Resize();

private:
    Handle<UIRect> rectTrans;
};

}  // namespace canopy::game

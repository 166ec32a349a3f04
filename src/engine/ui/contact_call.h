#pragma once
// Calls entry points when something walks in: each time a collider with the
// given tag enters the object's trigger area, every call of `onEnter` is
// made, addressed as a button's are (`Method` on this object,
// `Object/Component.Method` elsewhere). A level wires its switches and locks
// with it without a behaviour of its own for each; what the calls do is the
// business of the components they reach.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace canopy {

class ContactCall : public Behaviour {
public:
    std::string tag;                // the other collider's tag that sets it off
    std::vector<UICall> onEnter;    // made in order at each such entry

    void onTriggerEnter(const Contact& other) override;
};

}  // namespace canopy

#pragma once
// Small entry points that screens are made of, for buttons to call: show or
// hide a panel (a confirmation box), call entry points when an object
// starts (a fade that opens a scene), go to a scene by name.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/widgets.h"

namespace canopy {

// Shows and hides its own object: buttons call "Show", "Hide" or "Toggle".
class UIPanel : public Component {
public:
    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }
    void Toggle() { gameObject().setActive(!gameObject().activeSelf()); }
};

// Calls each entry point once, in order, when its object starts.
class StartCalls : public Behaviour {
public:
    std::vector<UICall> calls;
    void start() override;
};

// Loads the scene named `scene`, `delay` seconds of game time after "Load"
// is called. An unknown scene is logged and nothing loads.
class SceneLink : public Behaviour {
public:
    std::string scene;
    float delay = 0;
    void Load();

private:
    Routine loadLater();
};

}  // namespace canopy

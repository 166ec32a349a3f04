#pragma once
// A screen panel (a picture and a text) shown while the hero is inside an area.
#include "engine/core/component.h"

namespace canopy {
class UIImage;
class UIText;
}

namespace canopy::game {

class TextTrigger : public Behaviour {
public:
    Handle<UIImage> customImage;
    Handle<UIText> text;
    Handle<GameObject> baguio;  // designer data; nothing reads it

    void onTriggerEnter(const Contact& other) override;
    void onTriggerExit(const Contact& other) override;

private:
    void show(bool on);
};

}  // namespace canopy::game

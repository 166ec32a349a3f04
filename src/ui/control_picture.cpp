#include "ui/control_picture.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace canopy::game {

std::string controlPictureName(Engine& engine, Device device, const std::string& action) {
    const std::string sheet = "sprites/ui.json#";
    switch (device) {
        case Device::Touch: {
            const TouchControl* t = touchControlFor(action);
            return t ? sheet + "button_" + t->picture : std::string();
        }
        case Device::Joystick: {
            const std::optional<int> b = buttonFor(engine, action);
            return b ? sheet + "pad_" + std::to_string(*b) : std::string();
        }
        case Device::Keyboard:
        case Device::None:
            break;
    }
    const std::optional<KeyCode> k = keyFor(engine, action);
    if (!k) return {};
    std::string name(keyName(*k));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sheet + "key_" + name;
}

void ControlPicture::start() {
    sprite_ = gameObject().getComponent<SpriteRenderer>();
    if (action.empty() || !sprite_) {
        setEnabled(false);
        return;
    }
    show();
}

void ControlPicture::update() { show(); }

void ControlPicture::show() {
    if (!controls_.changed(engine())) return;
    const std::string name = controlPictureName(engine(), controls_.device(), action);
    SpriteRenderer* s = sprite_.get();
    if (name.empty() || !s) return;  // the level's own picture stays
    try {
        std::shared_ptr<const Sprite> picture = engine().assets.get<Sprite>(name);
        if (picture != s->sprite()) s->setSprite(std::move(picture));
    } catch (const AssetError& e) {
        logWarning(gameObject().name + ": no picture for " + action + " (" + e.what() + ")");
    }
}

CANOPY_REFLECT(ControlPicture) { t.field("action", &ControlPicture::action); }

}  // namespace canopy::game

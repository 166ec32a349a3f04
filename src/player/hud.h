#pragma once
// The life bar, the mana bar and the axe icon: each bar shows one sprite
// per value.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"

namespace canopy::game {

// What both bars share: a table of sprites and the image that shows one.
class BarDisplay : public Behaviour {
public:
    std::vector<std::shared_ptr<const Sprite>> sprites;
    // Shows entry `value`; a value outside the table leaves the bar as it is.
    bool show(Handle<UIImage>& image, int value);
};

class HUD : public BarDisplay {
public:
    Handle<UIImage> lifeBar;
    static inline Handle<HUD> instance;
    void awake() override;
    void RefreshLife(int playerHealth) { show(lifeBar, playerHealth); }
    // The single life bar, if there is one.
    static void refresh(int playerHealth);
};

class HUDMana : public BarDisplay {
public:
    Handle<UIImage> manaBar;
    static inline Handle<HUDMana> instance;
    void awake() override;
    void RefreshMana(int playerMana) { show(manaBar, playerMana); }
    static void refresh(int playerMana);
};

class HUDaxe : public Behaviour {
public:
    Handle<GameObject> axeShow;
    Handle<UIImage> image;
    void start() override;
    void MakeActiveCanvas();
};

}  // namespace canopy::game

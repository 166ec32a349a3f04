#pragma once
// The life bar, the mana bar and the axe icon: each bar shows one sprite
// per value.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registered.h"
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

// A bar that finds another registered does not register; it is kept
// through later scene loads when it is a whole object of its own (a bar
// inside another object goes with that object's scene).
struct KeepSurplusBar : DuplicateRule {
    static void surplus(Behaviour& newcomer, Behaviour& current);
};

// The single life bar of the run: engine.registry.get<HUD>().
class HUD : public Registered<HUD, KeepSurplusBar, BarDisplay> {
public:
    Handle<UIImage> lifeBar;
    void RefreshLife(int playerHealth) { show(lifeBar, playerHealth); }
    // Shows `playerHealth` on the single life bar, if there is one.
    static void refresh(Engine& engine, int playerHealth);
};

// The single mana bar of the run: engine.registry.get<HUDMana>().
class HUDMana : public Registered<HUDMana, KeepSurplusBar, BarDisplay> {
public:
    Handle<UIImage> manaBar;
    void RefreshMana(int playerMana) { show(manaBar, playerMana); }
    static void refresh(Engine& engine, int playerMana);
};

class HUDaxe : public Behaviour {
public:
    Handle<GameObject> axeShow;
    Handle<UIImage> image;
    void start() override;
    void MakeActiveCanvas();
};

}  // namespace canopy::game

#include "player/hud.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {
namespace {
// A bar that finds another already registered does not register; it is kept
// through later scene loads when it is a whole object of its own (a bar
// inside another object goes with that object's scene).
void keepSurplus(Component& bar) {
    if (!bar.gameObject().parent()) bar.scene().keepAcrossLoads(bar.gameObject());
}
}  // namespace

bool BarDisplay::show(Handle<UIImage>& image, int value) {
    if (value < 0 || value >= static_cast<int>(sprites.size())) return false;
    UIImage* target = image.get();
    if (!target) return false;
    target->sprite = sprites[static_cast<size_t>(value)];
    return true;
}

void HUD::awake() {
    if (!instance) instance = this;
    else keepSurplus(*this);
}

void HUD::refresh(int playerHealth) {
    if (HUD* h = instance.get()) h->RefreshLife(playerHealth);
}

void HUDMana::awake() {
    if (!instance) instance = this;
    else keepSurplus(*this);
}

void HUDMana::refresh(int playerMana) {
    if (HUDMana* h = instance.get()) h->RefreshMana(playerMana);
}

void HUDaxe::start() {
    image = gameObject().getComponent<UIImage>();
    if (UIImage* i = image.get()) i->setEnabled(false);
}

void HUDaxe::MakeActiveCanvas() {
    if (UIImage* i = image.get()) i->setEnabled(true);
}

CANOPY_REFLECT(BarDisplay) { t.field("sprites", &BarDisplay::sprites); }
CANOPY_REFLECT(HUD) {
    t.base<BarDisplay>().field("lifeBar", &HUD::lifeBar);
    t.method("RefreshLife", &HUD::RefreshLife);
}
CANOPY_REFLECT(HUDMana) {
    t.base<BarDisplay>().field("manaBar", &HUDMana::manaBar);
    t.method("RefreshMana", &HUDMana::RefreshMana);
}
CANOPY_REFLECT(HUDaxe) {
    t.field("axeShow", &HUDaxe::axeShow).field("image", &HUDaxe::image);
    t.method("MakeActiveCanvas", &HUDaxe::MakeActiveCanvas);
}

}  // namespace canopy::game

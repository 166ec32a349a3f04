#include "player/hud.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace canopy::game {
void KeepSurplusBar::surplus(Behaviour& bar, Behaviour&) {
    if (!bar.gameObject().parent()) bar.scene().keepAcrossLoads(bar.gameObject());
}

bool BarDisplay::show(Handle<UIImage>& image, int value) {
    if (value < 0 || value >= static_cast<int>(sprites.size())) return false;
    UIImage* target = image.get();
    if (!target) return false;
    target->sprite = sprites[static_cast<size_t>(value)];
    return true;
}

void HUD::refresh(Engine& engine, int playerHealth) {
    if (HUD* h = engine.registry.get<HUD>()) h->RefreshLife(playerHealth);
}

void HUDMana::refresh(Engine& engine, int playerMana) {
    if (HUDMana* h = engine.registry.get<HUDMana>()) h->RefreshMana(playerMana);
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

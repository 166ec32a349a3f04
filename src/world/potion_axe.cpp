#include "world/potion_axe.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "player/hud.h"
#include "world/spawn_effect.h"

namespace canopy::game {

void PotionAxe::start() {
    GameObject* axe = scene().find("Axe");
    hudAxes = axe ? axe->getComponent<HUDaxe>() : nullptr;
}

void PotionAxe::onTriggerEnter(const Contact& other) {
    if (other.tag != "Player") return;
    spawnEffect(scene(), bloodParticle, transform().position());
    if (HUDaxe* h = hudAxes.get())
        if (UIImage* i = h->image.get()) i->setEnabled(true);
}

CANOPY_REFLECT(PotionAxe) { t.field("bloodParticle", &PotionAxe::bloodParticle); }

}  // namespace canopy::game

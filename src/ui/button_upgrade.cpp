#include "ui/button_upgrade.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"

namespace canopy::game {

void ButtonUpgrade::start() {
    GameObject* manager = scene().find("GameManager");
    gm = manager ? manager->getComponent<GameManager>() : nullptr;
    auto& prefs = Platform::of(engine()).prefs();
    OpenUpgrade = prefs.get("OpenUpgrade", OpenUpgrade);
    OpenUpgradeMP = prefs.get("OpenUpgradeMP", OpenUpgradeMP);
}

void ButtonUpgrade::update() {
    GameManager* g = gm.get();
    if (!g) return;  // a shop without its game manager offers nothing
    showNext(g->healts, "OpenUpgrade", OpenUpgrade, 1);
    showNext(g->mana, "OpenUpgradeMP", OpenUpgradeMP, 4);
}

void ButtonUpgrade::showNext(int level, const char* key, int& stage, std::size_t first) {
    if (level < 0 || level > 3) return;
    // The stored stage is last frame's: it trails the field by one frame.
    Platform::of(engine()).prefs().set(key, stage);
    const std::size_t one = first, two = first + 1, three = first + 2;
    switch (level) {
        case 0:
            stage = 2;
            setOffer(one, true);
            setOffer(two, false);
            setOffer(three, false);
            break;
        case 1:
            // The third offer is left as the scene has it.
            stage = 2;
            setOffer(one, false);
            setOffer(two, true);
            break;
        case 2:
            stage = 3;
            setOffer(two, false);
            setOffer(one, false);
            setOffer(three, true);
            break;
        default:
            stage = 4;
            setOffer(three, false);
            setOffer(two, false);
            setOffer(one, false);
            break;
    }
}

void ButtonUpgrade::setOffer(std::size_t element, bool on) {
    GameObject* offer = element < UseUpgrade.size() ? UseUpgrade[element].get() : nullptr;
    if (offer) {
        offer->setActive(on);
    } else if (!offersWarned) {
        offersWarned = true;
        logError("upgrade shop \"" + gameObject().name + "\": UseUpgrade has no offer " + std::to_string(element) +
                 " (it needs elements 1 to 6)");
    }
}

CANOPY_REFLECT(ButtonUpgrade) {
    t.field("OpenUpgrade", &ButtonUpgrade::OpenUpgrade)
        .field("OpenUpgradeMP", &ButtonUpgrade::OpenUpgradeMP)
        .field("UseUpgrade", &ButtonUpgrade::UseUpgrade);
}

}  // namespace canopy::game

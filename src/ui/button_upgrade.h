#pragma once
// The upgrade shop: every frame shows exactly the next life upgrade and the
// next mana upgrade that can be bought, by the game manager's levels. The
// offers are buttons that call the game manager's purchases.
#include <vector>

#include "engine/core/component.h"

namespace canopy::game {

class GameManager;

class ButtonUpgrade : public Behaviour {
public:
    int OpenUpgrade = 1;    // life shop stage: 2, 3 or 4 once running
    int OpenUpgradeMP = 1;  // mana shop stage
    // Elements 1 to 3: the life offers, 4 to 6: the mana offers; 0 unused.
    std::vector<Handle<GameObject>> UseUpgrade;

    void start() override;
    void update() override;

private:
    // One kind of offer: its stored key, its stage and its first element.
    void showNext(int level, const char* key, int& stage, std::size_t first);
    void setOffer(std::size_t element, bool on);

    Handle<GameManager> gm;
    bool offersWarned = false;
};

}  // namespace canopy::game

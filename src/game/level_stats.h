#pragma once
// The level-complete panel's account of the run: how long it took (beside
// the level's best time, which the preferences keep), how many of the coins
// placed in the level were taken, and how many times the hero died on the
// way. The figures are written when the hero reaches the end of the level,
// before the panel shows.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace canopy {
class UIText;
}

namespace canopy::game {

class LevelStats : public Behaviour {
public:
    Handle<UIText> timeText;
    Handle<UIText> bestText;
    Handle<UIText> coinsText;
    Handle<UIText> deathsText;

    void start() override;
    // The hero reached the end of the level (the end marker, or the boss
    // beaten). Only the first call of a run counts.
    void LevelEnded();

    // The preferences key of a level's best time, in milliseconds. The
    // game's own keys have no dot in them, so these never meet one.
    static std::string bestTimeKey(const std::string& scene) { return "BestTime." + scene; }
    // Minutes, seconds and hundredths: "1:05.32".
    static std::string clock(int milliseconds);

    int coinsPlaced() const { return static_cast<int>(coins_.size()); }
    int coinsTaken() const;

private:
    // The stored best time, if there is a sound one.
    std::optional<int> storedBest(const std::string& key) const;

    std::vector<Handle<GameObject>> coins_;  // the coins the level started with
};

}  // namespace canopy::game

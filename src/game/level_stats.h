#pragma once
// The level-complete panel's account of the run: how long it took (beside
// the level's best time, which the preferences keep), how many of the coins
// placed in the level were taken, and how many times the hero died on the
// way, with three stars for what the run earned. The figures are written
// when the hero reaches the end of the level, before the panel shows.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace canopy {
class UIText;
namespace platform {
class Preferences;
}
}

namespace canopy::game {

class LevelStats : public Behaviour {
public:
    Handle<UIText> timeText;
    Handle<UIText> bestText;
    Handle<UIText> coinsText;
    Handle<UIText> deathsText;
    // The panel's stars, in the order of starsEarned; each drawn lit or darkened.
    std::vector<Handle<GameObject>> stars;

    void start() override;
    // The hero reached the end of the level (the end marker, or the boss
    // beaten). Only the first call of a run counts.
    void LevelEnded();

    // The preferences key of a level's best time, in milliseconds. The
    // game's own keys have no dot in them, so these never meet one.
    static std::string bestTimeKey(const std::string& scene) { return "BestTime." + scene; }
    // The preferences key of the stars a level's runs have earned: a bit for
    // each star of starsEarned (1 finishing, 2 no death, 4 the coins), kept
    // once earned.
    static std::string starsKey(const std::string& scene) { return "Stars." + scene; }
    // The level's stored best time, if there is a sound one (a damaged value
    // is reported and left out, so the best time starts afresh).
    static std::optional<int> bestTime(const platform::Preferences& prefs, const std::string& scene);
    // The stars the level's runs have earned, as kept (a damaged value is
    // reported and read as none).
    static std::array<bool, 3> starsKept(const platform::Preferences& prefs, const std::string& scene);
    // A star not earned: the same picture, darkened into the board.
    static constexpr Color kUnearnedStar{0.3f, 0.22f, 0.17f, 1};
    // Minutes, seconds and hundredths: "1:05.32".
    static std::string clock(int milliseconds);

    // The three stars a finished run earns: one for finishing the level, one
    // for finishing it without a death, one for taking at least three
    // quarters of its coins (a level without coins gives that one).
    static std::array<bool, 3> starsEarned(int deaths, int coinsTaken, int coinsPlaced);

    int coinsPlaced() const { return static_cast<int>(coins_.size()); }
    int coinsTaken() const;

private:
    // The stars key's bits, if sound (a damaged value is reported and read as none).
    static int storedStars(const platform::Preferences& prefs, const std::string& scene);

    std::vector<Handle<GameObject>> coins_;  // the coins the level started with
};

}  // namespace canopy::game

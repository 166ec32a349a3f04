#include "game/level_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "game/run_state.h"

namespace canopy::game {

namespace {
void show(const Handle<UIText>& label, const std::string& text) {
    if (UIText* t = label.get()) t->text = text;
}
}  // namespace

void LevelStats::start() {
    RunState::of(engine()).levelRun.sceneStarted(engine().scenes, engine().time.preciseNow());
    // Coins flung later by enemies and boxes are luck, not the level's: only
    // the coins the level starts with make its total.
    for (GameObject* coin : scene().findAllWithTag("Coin")) coins_.emplace_back(coin);
}

int LevelStats::coinsTaken() const {
    int taken = 0;
    for (const Handle<GameObject>& h : coins_) {
        const GameObject* coin = h.get();
        // A taken coin switches its collider off and is gone half a second later.
        const Collider* col = coin ? coin->getComponent<Collider>() : nullptr;
        if (!coin || (col && !col->enabled())) ++taken;
    }
    return taken;
}

std::array<bool, 3> LevelStats::starsEarned(int deaths, int coinsTaken, int coinsPlaced) {
    return {true, deaths == 0, coinsPlaced <= 0 || 4 * coinsTaken >= 3 * coinsPlaced};
}

std::string LevelStats::clock(int milliseconds) {
    const int hundredths = milliseconds / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::optional<int> LevelStats::bestTime(const platform::Preferences& prefs, const std::string& scene) {
    const std::string key = bestTimeKey(scene);
    if (!prefs.has(key)) return std::nullopt;
    const int stored = prefs.get(key, 0);
    if (stored > 0) return stored;
    logWarning("preferences: \"" + key + "\" holds " + std::to_string(stored) +
               ", which is no time; the level's best time starts afresh");
    return std::nullopt;
}

int LevelStats::storedStars(const platform::Preferences& prefs, const std::string& scene) {
    const std::string key = starsKey(scene);
    const int bits = prefs.get(key, 0);
    if (bits >= 0 && bits <= 7) return bits;
    logWarning("preferences: \"" + key + "\" holds " + std::to_string(bits) +
               ", which is no set of stars; the level's stars start afresh");
    return 0;
}

std::array<bool, 3> LevelStats::starsKept(const platform::Preferences& prefs, const std::string& scene) {
    const int bits = storedStars(prefs, scene);
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

void LevelStats::LevelEnded() {
    LevelRun& run = RunState::of(engine()).levelRun;
    if (run.finished()) return;
    const double now = engine().time.preciseNow();
    run.finish(now);

    const int ms = std::max(1, static_cast<int>(std::lround(run.seconds(now) * 1000.0)));
    const std::string scene = engine().scenes.activeName();
    auto& prefs = Platform::of(engine()).prefs();
    const int kept = storedStars(prefs, scene);
    const std::optional<int> best = bestTime(prefs, scene);
    const bool newBest = !best || ms < *best;
    if (newBest) prefs.set(bestTimeKey(scene), ms);

    show(timeText, "Time " + clock(ms));
    show(bestText, newBest ? std::string("New best!") : "Best " + clock(*best));
    // Counted once, so the coins line and the coins star tell the same run.
    const int taken = coinsTaken(), placed = coinsPlaced();
    show(coinsText, "Coins " + std::to_string(taken) + "/" + std::to_string(placed));
    show(deathsText, "Deaths " + std::to_string(run.deaths()));
    const std::array<bool, 3> earned = starsEarned(run.deaths(), taken, placed);
    for (std::size_t i = 0; i < stars.size() && i < earned.size(); ++i)
        if (GameObject* star = stars[i].get())
            if (auto* image = star->getComponent<UIImage>()) image->color = earned[i] ? Color::white() : kUnearnedStar;
    // The level select shows every star any run of the level has earned.
    int bits = 0;
    for (std::size_t i = 0; i < earned.size(); ++i)
        if (earned[i]) bits |= 1 << i;
    if ((kept | bits) != kept || !prefs.has(starsKey(scene))) prefs.set(starsKey(scene), kept | bits);
}

CANOPY_REFLECT(LevelStats) {
    t.field("timeText", &LevelStats::timeText)
        .field("bestText", &LevelStats::bestText)
        .field("coinsText", &LevelStats::coinsText)
        .field("deathsText", &LevelStats::deathsText)
        .field("stars", &LevelStats::stars);
    t.method("LevelEnded", &LevelStats::LevelEnded);
}

}  // namespace canopy::game

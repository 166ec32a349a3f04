// The coin economy of the first levels: a player who takes most of the
// coins of Level01 to Level03 (80 % of those placed in the maps) can buy the
// first life and the first mana upgrade in the shop. Coins flung by enemies
// and boxes are left out: they are luck, and a player who fights little
// should still afford both. The prices are the shop's own: the purchases are
// clicked in the real Shop scene with a save holding the coins.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_files.h"
#include "game/game_manager.h"
#include "game/save/save_file.h"
#include "support/level_engine.h"

using namespace canopy;

namespace {

const std::vector<std::string> kFirstLevels = {"Level01", "Level02", "Level03"};
constexpr double kMostOfThem = 0.8;

// Both first upgrades bought in the shop, starting with `coins` saved.
bool buysBoth(test::LevelEngine& game, int coins) {
    const std::string save = save::gameManagerSavePath(game.data.path().string());
    if (!save::saveGameManagerFile(save, {coins, 0, std::nullopt, 0, 0}).ok || !game.load("Shop")) return false;
    game.step(2);
    if (!game.click("ShopCanvas", "Life1").empty() || !game.click("ShopCanvas", "Mana1").empty()) return false;
    const auto* gm = game.engine.registry.get<game::GameManager>();
    return gm && gm->healts == 1 && gm->mana == 1;
}

}  // namespace

TEST(CoinEconomy, MostCoinsOfTheFirstThreeLevelsBuyTheFirstLifeAndManaUpgrades) {
    test::LevelEngine game;
    auto& files = scene::SceneFiles::of(game.engine);
    ASSERT_TRUE(files.install());

    // The cheapest balance that buys both, found in the shop itself.
    int low = 0, high = 9999;
    ASSERT_TRUE(buysBoth(game, high));
    ASSERT_FALSE(buysBoth(game, low));
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (buysBoth(game, mid) ? high : low) = mid;
    }
    const int needed = high;
    const int placedNeeded = static_cast<int>(std::ceil(needed / kMostOfThem));

    int placed = 0;
    std::ostringstream perLevel;
    std::vector<std::string> missing;
    for (const std::string& level : kFirstLevels) {
        const auto* entry = files.list().find(level);
        if (!entry || entry->planned) {
            missing.push_back(level);
            continue;
        }
        ASSERT_TRUE(game.load(level)) << level;
        const auto coins = static_cast<int>(game.engine.scene.findAllWithTag("Coin").size());
        perLevel << level << " " << coins << ", ";
        placed += coins;
    }
    const std::string figures = "the first life and mana upgrades cost " + std::to_string(needed) +
                                " coins together, so Level01 to Level03 need " + std::to_string(placedNeeded) +
                                " coins placed; they have " + perLevel.str() + "in all " + std::to_string(placed);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& m : missing) names += m + " ";
        GTEST_SKIP() << names << "not made yet; " << figures;
    }
    EXPECT_GE(static_cast<int>(placed * kMostOfThem), needed) << figures;
}

// The whole game, played as a player would from a fresh install: the main
// menu, the level select, every level in order entered by its button and
// played by the level bot along the path drawn in its map, a purchase in
// the shop once the coins allow one, and the boss level's win. Every click
// is a mouse click at the button's place on a 1280x720 screen, so a button
// that is covered, locked or moved off its panel stops the campaign.
//
// The campaign names the levels it expects. While some are still planned it
// plays the ones that follow each other from Level01, and then reports which
// are missing by skipping (never by passing).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_files.h"
#include "game/game_manager.h"
#include "game/level_bot.h"
#include "game/save/save_file.h"
#include "player/player.h"
#include "support/level_engine.h"

using namespace canopy;

namespace {

const std::vector<std::string> kCampaign = {"Level01", "Level02", "Level03", "Level04", "Level05", "Level06",
                                            "Level07", "Level08", "Level09", "Level10", "Level11"};

struct Campaign {
    test::LevelEngine game;
    Engine& engine = game.engine;

    std::string click(const std::string& root, const std::string& path) { return game.click(root, path); }
    bool until(const std::function<bool()>& done, float seconds) { return game.until(done, seconds); }
    bool reach(const std::string& scene) {
        return until([&] { return engine.scenes.activeName() == scene && !engine.scenes.loadPending(); }, 5);
    }
    int savedCoins() {
        auto saved = save::loadGameManagerFile(save::gameManagerSavePath(game.data.path().string()));
        return saved.data ? saved.data->coins : 0;
    }
};

}  // namespace

TEST(Campaign, FromAFreshInstallThroughEveryLevelTheShopAndTheWin) {
    Campaign c;
    auto& files = scene::SceneFiles::of(c.engine);
    ASSERT_TRUE(files.install());
    std::vector<std::string> made, missing;
    for (const std::string& name : kCampaign) {
        const auto* entry = files.list().find(name);
        (entry && !entry->planned ? made : missing).push_back(name);
    }
    // The levels that can be reached in order through the level select.
    std::size_t playable = 0;
    while (playable < made.size() && made[playable] == kCampaign[playable]) ++playable;

    // The game opens on its menu (the first scene of the list that is made).
    ASSERT_TRUE(c.game.load("Menu"));
    ASSERT_EQ(c.click("MainMenu", "Buttons/Play"), "");
    ASSERT_TRUE(c.reach("SelectLevel")) << "Play leads to the level select";

    bool bought = false;
    bool won = false;
    int balance = 0;  // the game manager's coins at the end of the last level
    for (std::size_t i = 0; i < playable; ++i) {
        const std::string& level = kCampaign[i];
        SCOPED_TRACE(level);
        ASSERT_EQ(c.click("LevelSelect", "Grid/Level" + std::to_string(i + 1)), "");
        ASSERT_TRUE(c.reach(level)) << "its button on the level select enters it (a cover would stop the click)";
        if (bought) {
            // The game manager hands the hero its upgrades when the scene starts, on its first frame.
            EXPECT_TRUE(c.until(
                [&] {
                    const auto* hero = c.engine.scene.findObjectOfType<game::Player>();
                    return hero && hero->health == 4;
                },
                0.1))
                << "the hero has the upgrade";
        }

        game::LevelBot bot(c.engine);
        std::string error;
        ASSERT_TRUE(bot.readPath(error)) << error;
        bool died = false;
        bool winText = false;
        const bool ended = c.until(
            [&] {
                bot.beforeFrame(1.0f / 60.0f);
                if (const auto* hero = c.engine.scene.findObjectOfType<game::Player>())
                    died = died || !hero->isAlive || hero->health <= 0;
                if (c.engine.scene.find("YouWinText")) winText = true;
                return c.engine.scene.find("CompletePanel") != nullptr || died;
            },
            600);
        ASSERT_TRUE(ended) << "the bot never reached the level-complete panel";
        ASSERT_FALSE(died) << "the hero died on the bot's path";
        balance = c.engine.registry.get<game::GameManager>()->coins;
        if (i + 1 == kCampaign.size()) {
            // The boss is beaten: the screen darkens behind the panel and the win text shows.
            ASSERT_TRUE(c.until([&] { return winText = winText || c.engine.scene.find("YouWinText"); }, 3));
            won = true;
        }
        ASSERT_EQ(c.click("LevelComplete", "CompletePanel/Board/Select"), "");
        ASSERT_TRUE(c.reach("SelectLevel")) << "the panel's level select button leaves the level";
        // The first life upgrade, as soon as the saved coins allow it.
        if (!bought && c.savedCoins() >= 500) {
            ASSERT_EQ(c.click("LevelSelect", "Grid/Shop"), "");
            ASSERT_TRUE(c.reach("Shop"));
            const int before = c.engine.registry.get<game::GameManager>()->coins;
            ASSERT_EQ(c.click("ShopCanvas", "Life1"), "");
            const auto* gm = c.engine.registry.get<game::GameManager>();
            ASSERT_EQ(gm->healts, 1) << "the life offer was bought with " << before << " coins";
            bought = true;
            balance = gm->coins;
            ASSERT_EQ(c.click("ShopCanvas", "Back"), "");
            ASSERT_TRUE(c.reach("SelectLevel"));
        }
    }

    const auto& prefs = Platform::of(c.engine).prefs();
    EXPECT_EQ(prefs.get("level", 1), static_cast<int>(playable) + 1) << "each level passed unlocked the next";
    if (playable < kCampaign.size()) {
        std::ostringstream why;
        why << "The campaign stops after " << (playable ? kCampaign[playable - 1] : "the menu") << ": ";
        for (const std::string& m : missing) why << m << " ";
        why << "not made yet (planned in scenes.json)";
        if (playable < made.size()) why << "; " << made[playable] << " is made but cannot be reached before them";
        why << ". Coins saved so far: " << c.savedCoins() << (bought ? ", the life upgrade bought." : ", too few for the shop.");
        GTEST_SKIP() << why.str();
    }

    EXPECT_EQ(prefs.get("level", 1), 12);
    EXPECT_TRUE(won);
    EXPECT_EQ(prefs.get("LevelPassed", 0), 11) << "the win sequence of the last level ran";
    ASSERT_TRUE(bought) << "the bot's paths gathered too few coins for the first life upgrade (500): "
                        << c.savedCoins();
    const auto saved = save::loadGameManagerFile(save::gameManagerSavePath(c.game.data.path().string()));
    ASSERT_TRUE(saved.data) << saved.error;
    EXPECT_EQ(saved.data->healts, 1) << "the save holds the upgrade";
    EXPECT_EQ(saved.data->coins, balance) << "and the coins of the last level's end";
}

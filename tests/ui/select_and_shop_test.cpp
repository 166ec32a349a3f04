// What the level select shows of the levels finished, and the shop's answer
// to an offer the player cannot pay for: on the real scenes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "support/level_engine.h"

using namespace canopy;
using namespace canopy::game;

// Times are stored in milliseconds and shown in whole seconds, the rest dropped: 125990 gives
// 2:05, not 2:06. Stars are one bit each, so 3 lights the first two and 7 would light all. A
// missing value, or 9, which is out of range, leaves only the star for finishing.
TEST(LevelRecord, TheLevelSelectShowsEachFinishedLevelsBestTimeAndEveryStarItsRunsEarned) {
    // Level02 was finished before stars were kept; Level03's stars are damaged.
    test::LevelEngine select(
        "canopy-preferences 1\nlevel\t5\nBestTime.Level01\t64300\nStars.Level01\t3\n"
        "BestTime.Level02\t125990\nBestTime.Level03\t90000\nStars.Level03\t9\n");
    ASSERT_TRUE(select.load("SelectLevel"));
    select.step();
    struct Tile {
        const char* button;
        const char* best;  // empty: no record shown
        std::array<bool, 3> lit;
    };
    for (const Tile& t : {Tile{"Level1", "1:04", {true, true, false}}, Tile{"Level2", "2:05", {true, false, false}},
                          Tile{"Level3", "1:30", {true, false, false}}, Tile{"Level4", "", {}}}) {
        SCOPED_TRACE(t.button);
        const GameObject* tile = select.engine.scene.find(std::string("LevelSelect/Grid/") + t.button);
        const GameObject* record = tile ? tile->findChild("Record") : nullptr;
        // The record must exist on every tile, Level4's included; without a best time it is there
        // but inactive.
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->activeInHierarchy(), *t.best != '\0');
        if (!*t.best) continue;
        EXPECT_EQ(record->findChild("Best")->getComponent<UIText>()->text, t.best);
        // In the order of the flags in lit.
        const char* names[] = {"Finished", "NoDeath", "Coins"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(record->findChild(std::string("Stars/") + names[i])->getComponent<UIImage>()->color == Color::white(), t.lit[i]) << names[i];
    }
    EXPECT_TRUE(select.log.contains("\"Stars.Level03\" holds 9")) << "the damaged value is reported";
}

TEST(ShopNotice, AnOfferThePlayerCannotPayForSaysHowManyCoinsItTakesForAWhile) {
    test::LevelEngine shop;
    ASSERT_TRUE(shop.load("Shop"));
    shop.stepSeconds(1.5f);
    auto hint = [&] { return shop.engine.scene.find("ShopCanvas/Hint")->getComponent<UIText>()->text; };
    // Taken before any notice, so the test need not repeat the scene's own wording.
    const std::string usual = hint();
    auto* gm = shop.engine.scene.find("GameManager")->getComponent<GameManager>();
    gm->coins = 450;
    EXPECT_EQ(shop.click("ShopCanvas", "Life1"), "");
    shop.step();
    EXPECT_EQ(hint(), "Not enough coins: 500 needed, you have 450");
    EXPECT_EQ(gm->coins, 450);
    // The second notice comes two seconds after the first. One second later the first has run out
    // and must not wipe the second; two more and the second is over as well.
    shop.stepSeconds(2);
    EXPECT_EQ(shop.click("ShopCanvas", "Mana1"), "") << "a second notice";
    shop.stepSeconds(1);
    EXPECT_EQ(hint(), "Not enough coins: 600 needed, you have 450") << "the first notice's end leaves the second";
    shop.stepSeconds(2);
    EXPECT_EQ(hint(), usual);

    // Exactly the price of Life1: having just enough must count as enough, leaving 0.
    gm->coins = 500;
    EXPECT_EQ(shop.click("ShopCanvas", "Life1"), "");
    shop.step();
    EXPECT_EQ(gm->coins, 0) << "bought";
    EXPECT_EQ(hint(), usual) << "a purchase needs no notice";
}

// The last level played by the level bot: the way to the snake boss, the
// fight, and the end of the game. The boss's floor gives way under the
// hero, the level is saved, the closing fade ends on the win text, and the
// level-complete panel over it starts a new run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/widgets.h"
#include "game/level_bot.h"
#include "player/player.h"
#include "support/level_engine.h"

using namespace canopy;

TEST(BossLevel, TheBotBeatsTheBossAndTheGameClosesOnTheWinText) {
    test::LevelEngine level;
    Engine& engine = level.engine;
    ASSERT_TRUE(level.load("Level11"));
    game::LevelBot bot{engine};
    std::string error;
    ASSERT_TRUE(bot.readPath(error)) << error;

    const float dt = 1.0f / 60.0f;
    float now = 0, bossGone = -1, floorGone = -1, heroY = 0;
    bool heroDied = false;
    std::string label;
    for (int frame = 0; frame < 300 * 60 && !(engine.scene.find("YouWinText") && engine.scene.find("CompletePanel")); ++frame) {
        bot.beforeFrame(dt);
        engine.frame(dt);
        now += dt;
        if (const GameObject* sign = engine.scene.find("LevelNumber"))
            if (const auto* text = sign->getComponent<UIText>()) label = text->text;
        if (const auto* hero = engine.scene.findObjectOfType<game::Player>()) {
            heroY = hero->transform().position2D().y;
            if (!hero->isAlive || hero->health <= 0) heroDied = true;
        }
        if (bossGone < 0 && !engine.scene.find("SnakeBoss")) bossGone = now;
        if (floorGone < 0 && !engine.scene.find("ChaoColisaoBoss")) floorGone = now;
    }
    EXPECT_EQ(label, "Level 11") << "the label names the level's own number";
    ASSERT_GT(bossGone, 0) << "the boss was beaten";
    EXPECT_FALSE(heroDied);
    EXPECT_NEAR(floorGone - bossGone, 1.05 - 0.2, 0.05) << "the floor fades for 1.05 s from the death, the boss goes at 0.2 s";
    EXPECT_LT(heroY, 4.0f) << "the hero fell through to the floor under the arena";
    EXPECT_TRUE(std::filesystem::exists(level.data.path() / "saveGame.dat")) << "saved";
    ASSERT_TRUE(engine.scene.find("YouWinText")) << "the closing fade played to its end";
    EXPECT_EQ(engine.scenes.activeName(), "Level11") << "and the panel came before the win text led away";
    GameObject* next = engine.scene.find("LevelComplete/CompletePanel/Board/Next");
    ASSERT_NE(next, nullptr) << "the level-complete panel shows under the fade";

    // There is no level after the last: its first button starts a new run.
    for (const UICall& call : next->getComponent<UIButton>()->onClick) call.invoke(*next);
    engine.frame(dt);
    EXPECT_EQ(engine.scenes.activeName(), "Level01");
}

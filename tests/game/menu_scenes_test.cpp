// The menu scenes as a player meets them: the apple the main menu starts
// with, which lives on through every later scene and carries the keyboard
// saver with it, the shop's way back, and the end card after the last
// level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "game/level_manager.h"
#include "game/save_game.h"
#include "support/level_engine.h"
#include "world/apple.h"

using namespace canopy;

namespace {

void tapKey(Engine& engine, KeyCode key) {
    for (auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
        InputEvent e;
        e.type = type;
        e.key = key;
        engine.input.queue(e);
    }
}

long linesWith(const test::LogCapture& log, const std::string& text) {
    return std::count_if(log.lines.begin(), log.lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace

TEST(MenuScenes, TheMenusAppleLivesOnThroughEveryLaterSceneOnceWithItsKeyboardSaver) {
    test::LevelEngine game;
    Engine& engine = game.engine;
    ASSERT_TRUE(game.load("Menu"));
    game.step(2);
    game::Apple* apple = engine.registry.get<game::Apple>();
    ASSERT_NE(apple, nullptr) << "the main menu, the first scene, has the apple";
    const Handle<GameObject> kept(&apple->gameObject());
    ASSERT_NE(kept->getComponent<game::SaveGame>(), nullptr);

    // Back to the menu (a second apple comes and goes), on into a level.
    for (const std::string scene : {"SelectLevel", "Menu", "Shop", "Menu", "Level01"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.scenes.load(scene));
        game.step(2);
        ASSERT_EQ(engine.scenes.activeName(), scene);
        ASSERT_TRUE(kept) << "the first apple lives on";
        EXPECT_EQ(engine.registry.get<game::Apple>(), apple);
        EXPECT_EQ(engine.scene.findObjectsOfType<game::Apple>().size(), 1u);
        EXPECT_EQ(engine.scene.findObjectsOfType<game::SaveGame>().size(), 1u);
    }

    // In the level, W saves the keyboard saver's record once, into its own file.
    const auto dir = game.data.path();
    tapKey(engine, KeyCode::W);
    game.step();
    EXPECT_EQ(linesWith(game.log, "saveGamee"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "saveGameKeys.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "saveGame.dat")) << "the game's own save is not touched";
    auto* saver = kept->getComponent<game::SaveGame>();
    saver->nomePersonagem = "changed";
    tapKey(engine, KeyCode::E);
    game.step();
    EXPECT_EQ(saver->nomePersonagem, "Explorer") << "E reads back what W wrote";
}


// The shop's Back button swells when pressed, and the shop takes a second to
// fade it away before the level select opens.
TEST(MenuScenes, TheShopsBackButtonSwellsAndTheLevelSelectOpensASecondLater) {
    test::LevelEngine game;
    Engine& engine = game.engine;
    ASSERT_TRUE(game.load("Shop"));
    const GameObject* back = engine.scene.find("ShopCanvas/Back");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(game.click("ShopCanvas", "Back"), "");
    EXPECT_FLOAT_EQ(back->getComponent<UIRect>()->localScale.x, 6);
    game.stepSeconds(0.9f);
    EXPECT_EQ(engine.scenes.activeName(), "Shop");
    EXPECT_LT(back->getComponent<UIGroup>()->alpha, 0.2f) << "faded nearly away";
    game.stepSeconds(0.2f);
    EXPECT_EQ(engine.scenes.activeName(), "SelectLevel");
}

// The end card stands between the last level and the level select in build
// order: the last level's win goes on to it, and it passes the player on at
// once, so the levels keep their numbers and the win still ends on the level
// select.
TEST(MenuScenes, TheLastLevelsWinPassesTheEndCardOnToTheLevelSelect) {
    test::LevelEngine game;
    Engine& engine = game.engine;
    ASSERT_TRUE(game.load("Level11"));
    game.step(2);
    auto* manager = engine.registry.get<game::LevelManager>();
    ASSERT_NE(manager, nullptr);
    manager->YouWin();

    std::vector<std::string> seen;
    ASSERT_TRUE(game.until(
        [&] {
            if (seen.empty() || seen.back() != engine.scenes.activeName()) seen.push_back(engine.scenes.activeName());
            return engine.scenes.activeName() == "SelectLevel";
        },
        6))
        << "the win leads on to the level select";
    EXPECT_EQ(seen, (std::vector<std::string>{"Level11", "EndCard", "SelectLevel"}));
    EXPECT_EQ(Platform::of(engine).prefs().get("LevelPassed", 0), 11);
}

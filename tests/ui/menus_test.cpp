// The main menu's buttons and progress gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"
#include "temp_folder.h"
#include "ui/load_menu.h"
#include "ui/main_menu_control.h"
#include "ui/menu.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// The game's scene list with every scene empty but the menu, made in code.
struct MenuWorld : canopy::test::World {
    explicit MenuWorld(const std::filesystem::path& data = {}) : World(config(data)) {
        std::vector<std::string> list{"Menu"};
        for (int i = 1; i <= 11; ++i) list.push_back((i < 10 ? "Level0" : "Level") + std::to_string(i));
        list.push_back("SelectLevel");
        engine.scenes.setSceneList(list);
        for (const std::string& name : list)
            if (name != "Menu") engine.scenes.addCodeScene(name, [](Engine&, const std::string&) {});
        engine.scenes.addCodeScene("Menu", [this](Engine&, const std::string&) { buildMenu(); });
        engine.scenes.loadNow(engine, "Menu");
    }
    static EngineConfig config(const std::filesystem::path& data) {
        EngineConfig c;
        c.dataDir = data;
        return c;
    }
    void buildMenu() {
        for (const char* name : {"Play", "Hidden"}) {
            auto& o = create(name);
            o.addComponent<UIImage>().setEnabled(false);
            o.addComponent<UIButton>().setEnabled(false);
            if (name == std::string("Play")) o.addComponent<Menu>();
            else o.addComponent<LoadMenu>();
        }
        auto& gate = add<MainMenuControl>("Gate");
        gate.level02Button = &create("Level3Shortcut").addComponent<UIButton>();
        gate.level03Button = &create("Level4Shortcut").addComponent<UIButton>();
    }
    Menu& menu() { return *scene().find("Play")->getComponent<Menu>(); }
    LoadMenu& loadMenu() { return *scene().find("Hidden")->getComponent<LoadMenu>(); }
    MainMenuControl& gate() { return *scene().findObjectOfType<MainMenuControl>(); }
    std::pair<bool, bool> open() { return {gate().level02Button->interactable, gate().level03Button->interactable}; }
    const std::string& active() const { return engine.scenes.activeName(); }
};

}  // namespace

TEST(Menu, TheButtonShowsAMomentAfterStartItsHiddenTwinNever) {
    MenuWorld w;
    w.step();
    auto& play = *w.scene().find("Play");
    auto& hidden = *w.scene().find("Hidden");
    EXPECT_FALSE(play.getComponent<UIButton>()->enabled());
    w.stepSeconds(0.05f);
    EXPECT_TRUE(play.getComponent<UIButton>()->enabled());
    EXPECT_TRUE(play.getComponent<UIImage>()->enabled());
    hidden.getComponent<UIButton>()->setEnabled(true);
    w.engine.scenes.loadNow(w.engine, "Menu");
    w.stepSeconds(1);
    auto& again = *w.scene().find("Hidden");
    EXPECT_FALSE(again.getComponent<UIButton>()->enabled());
    EXPECT_FALSE(again.getComponent<UIImage>()->enabled());
}

TEST(Menu, EachActionOfBothTwinsChangesTheSceneASecondLater) {
    struct Case { const char* action; const char* scene; };
    for (const bool twin : {false, true})
        for (const Case& c : {Case{"PlayGame", "SelectLevel"}, {"Level1", "Level03"}, {"Level2", "Level04"},
                             {"MenuStart", "Menu"}}) {
            MenuWorld w;
            w.step();
            w.engine.scenes.load("Level07");  // somewhere else, so that going back to the menu shows
            w.step();
            if (std::string(c.scene) == "Menu") {
                // The menu's own buttons are gone with it; call one placed in the level.
                auto& o = w.create("Back");
                if (twin) o.addComponent<LoadMenu>(); else o.addComponent<Menu>();
                w.step();
            } else {
                w.engine.scenes.loadNow(w.engine, "Menu");
                w.step();
            }
            Behaviour& b = twin ? static_cast<Behaviour&>(*w.scene().findObjectOfType<LoadMenu>(true))
                                : static_cast<Behaviour&>(*w.scene().findObjectOfType<Menu>(true));
            ASSERT_TRUE(b.call(c.action)) << c.action;
            const std::string before = w.active();
            w.stepSeconds(0.95f);
            EXPECT_EQ(w.active(), before) << c.action;
            w.stepSeconds(0.1f);
            EXPECT_EQ(w.active(), c.scene) << (twin ? "LoadMenu." : "Menu.") << c.action;
        }
}

TEST(Menu, DelayedActionsWaitWhileTheGameIsPaused) {
    MenuWorld w;
    w.step();
    w.menu().Level2();
    w.engine.time.timeScale = 0;
    w.step(120);
    EXPECT_EQ(w.active(), "Menu");
    w.engine.time.timeScale = 1;
    w.stepSeconds(1.05f);
    EXPECT_EQ(w.active(), "Level04");
}

TEST(MainMenuControl, TheShortcutsOpenForStoredProgressOneAndTwoOnly) {
    canopy::testing::TempFolder dir;
    struct Case { int stored; bool absent; std::pair<bool, bool> open; };
    for (const Case& c : {Case{0, true, {false, false}}, {0, false, {false, false}}, {1, false, {true, false}},
                         {2, false, {true, true}}, {3, false, {false, false}}}) {
        {
            MenuWorld seed(dir.path());
            if (c.absent) Platform::of(seed.engine).prefs().erase("LevelPassed");
            else Platform::of(seed.engine).prefs().set("LevelPassed", c.stored);
        }
        MenuWorld w(dir.path());
        w.step();
        EXPECT_EQ(w.open(), c.open) << "LevelPassed " << c.stored << (c.absent ? " (absent)" : "");
    }
}

TEST(MainMenuControl, ResetWipesEveryPreferenceButNotTheSaveFile) {
    canopy::testing::TempFolder dir;
    const auto save = dir.path() / "saveGame.dat";
    std::ofstream(save) << "coins";
    {
        MenuWorld w(dir.path());
        auto& prefs = Platform::of(w.engine).prefs();
        prefs.set("LevelPassed", 2);
        prefs.set("level", 4);
        w.engine.scenes.loadNow(w.engine, "Menu");
        w.step();
        ASSERT_EQ(w.open(), std::make_pair(true, true));
        w.gate().ResetPreferences();
        EXPECT_EQ(w.open(), std::make_pair(false, false));
        EXPECT_TRUE(prefs.entries().empty());
    }
    MenuWorld again(dir.path());
    again.step();
    EXPECT_EQ(again.open(), std::make_pair(false, false));
    EXPECT_TRUE(std::filesystem::exists(save));
}

TEST(MainMenuControl, SceneToLoadGoesToLevelFourWhateverItsArgument) {
    MenuWorld w;
    w.step();
    w.gate().SceneToLoad(7);
    w.stepSeconds(1.45f);
    EXPECT_EQ(w.active(), "Menu");
    w.stepSeconds(0.1f);
    EXPECT_EQ(w.active(), "Level04");
}

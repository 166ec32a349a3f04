// Level progression: entering levels from the level select, the unlock
// counter and its lock covers, the level-complete sequence, the win and
// lose sequences and the level label.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "game/level_number.h"
#include "game/level_unlocked.h"
#include "game/next_level.h"
#include "player/player.h"
#include "support/harness.h"
#include "temp_folder.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// The game's scene list, every scene made in code: a test says what each
// scene holds. A new FlowRun on the same folder is a new run of the game.
class FlowRun : public canopy::test::World {
public:
    using Builder = std::function<void(FlowRun&)>;

    // Every listed name is registered as a code scene, and its builder is looked up only when the
    // scene loads. A name without a builder, such as Menu in allScenes(), loads with nothing
    // created. The callbacks capture this, so the object has to stay where it was constructed.
    FlowRun(const std::filesystem::path& data, std::map<std::string, Builder> builders)
        : World(config(data)), builders_(std::move(builders)) {
        // Menu takes index 0, so Level01 to Level11 sit at the build index equal to their number
        // and SelectLevel comes last at 12. The label test and the win test rely on this: Level07
        // reads "Level 7", and winning Level04 leads to index 5, Level05.
        std::vector<std::string> list{"Menu"};
        for (int i = 1; i <= 11; ++i) list.push_back(levelName(i));
        list.push_back("SelectLevel");
        engine.scenes.setSceneList(list);
        for (const std::string& name : list)
            engine.scenes.addCodeScene(name, [this](Engine&, const std::string& n) {
                if (auto it = builders_.find(n); it != builders_.end()) it->second(*this);
            });
    }

    static std::string levelName(int i) { return (i < 10 ? "Level0" : "Level") + std::to_string(i); }

    // The frame after the load lets the new scene's components run once before a test looks at
    // them.
    void open(const std::string& scene) {
        engine.scenes.loadNow(engine, scene);
        step();
    }
    const std::string& active() const { return engine.scenes.activeName(); }
    platform::Preferences& prefs() { return Platform::of(engine).prefs(); }
    // The result is dereferenced unchecked, so the open scene must hold a T.
    template <class T>
    T& the() { return *scene().findObjectOfType<T>(true); }

private:
    // Static because it runs while the base class is being constructed, before builders_ exists.
    // Preferences and the save file live in this folder, which is how a second run on it finds
    // what the first one stored.
    static EngineConfig config(const std::filesystem::path& data) {
        EngineConfig c;
        c.dataDir = data;
        return c;
    }
    std::map<std::string, Builder> builders_;
};

// The level select: twelve covers (element 0 unused), and one level button
// per level that enters it a second later.
void selectLevel(FlowRun& w) {
    // The position in levelUnlocked is the level number, so the covers must be added in order.
    // Twelve entries give indices 0 to 11, matching max_level.
    auto& lock = w.create("Locks").addComponent<LevelUnlocked>();
    lock.max_level = 12;
    for (int i = 0; i < 12; ++i) lock.levelUnlocked.emplace_back(&w.create("Cover" + std::to_string(i)));
    for (int i = 1; i <= 11; ++i) {
        auto& b = w.create("Button" + std::to_string(i)).addComponent<NextLevel>();
        b.t = i;
        b.num_level = FlowRun::levelName(i);
    }
}

// A level: the game manager, the hero carrying the end-of-level NextLevel,
// the hidden level-complete panel with its own NextLevel for the buttons.
void level(FlowRun& w) {
    // The panel starts inactive, so find("Panel") gives null until the hero's NextLevel shows it
    // through Next_Level. The component on Buttons has no panel set; tests call it directly to
    // stand for the panel's buttons.
    w.create("GameManager").addComponent<GameManager>();
    auto& hero = w.create("Player");
    hero.tag = "Player";
    hero.addComponent<Player>();
    auto& panel = w.create("Panel");
    panel.setActive(false);
    hero.addComponent<NextLevel>().Next_Level = &panel;
    w.create("Buttons").addComponent<NextLevel>();
}

// Returned by value, so a test can swap the builder of one level in its own copy before handing
// the map to FlowRun.
std::map<std::string, FlowRun::Builder> allScenes() {
    std::map<std::string, FlowRun::Builder> b{{"SelectLevel", selectLevel}};
    for (int i = 1; i <= 11; ++i) b[FlowRun::levelName(i)] = level;
    return b;
}

// Works only while SelectLevel is open. The button belongs to that scene, so fetch it again after
// each load instead of keeping the reference.
NextLevel& levelButton(FlowRun& w, int i) {
    return *w.scene().find("Button" + std::to_string(i))->getComponent<NextLevel>();
}
NextLevel& panelButtons(FlowRun& w) { return *w.scene().find("Buttons")->getComponent<NextLevel>(); }

// Presses level i's button on the select screen and waits for the level.
void enterFromSelect(FlowRun& w, int i) {
    // The button loads its level after one second; the extra 0.05 s carries the run past that
    // moment.
    levelButton(w, i)._level();
    w.stepSeconds(1.05f);
}

// Which covers of levels 1 to 11 are shown (find() sees only active objects).
std::vector<bool> covers(FlowRun& w) {
    // Cover i lands at shown[i - 1], so expected[0] in the tests speaks of level 1.
    std::vector<bool> shown;
    for (int i = 1; i < 12; ++i) shown.push_back(w.scene().find("Cover" + std::to_string(i)) != nullptr);
    return shown;
}

}  // namespace

TEST(LevelFlow, AFreshInstallOpensOnlyTheFirstLevel) {
    canopy::testing::TempFolder dir;
    FlowRun w(dir.path(), allScenes());
    w.open("SelectLevel");
    EXPECT_EQ(LevelUnlocked::level(w.engine), 1);
    EXPECT_EQ(NextLevel::thelevel(w.engine), 0);
    std::vector<bool> expected(11, true);
    expected[0] = false;  // cover 1 hidden
    EXPECT_EQ(covers(w), expected);
    EXPECT_TRUE(w.scene().find("Cover0")) << "element 0 is never touched";
}

TEST(LevelFlow, OnlyTheHighestLevelEnteredFromTheSelectScreenUnlocksTheNext) {
    canopy::testing::TempFolder dir;
    FlowRun w(dir.path(), allScenes());
    w.open("SelectLevel");
    levelButton(w, 1)._level();
    w.stepSeconds(0.9f);
    EXPECT_EQ(w.active(), "SelectLevel") << "the button waits a second";
    w.stepSeconds(0.15f);
    EXPECT_EQ(w.active(), "Level01");
    EXPECT_EQ(w.prefs().get("thelevel", -1), 1);

    // "thelevel" is 1 from the button press and the counter is also 1, so moving on raises the
    // counter to 2. At the next step "thelevel" is still 1 against a counter of 2, and nothing is
    // unlocked.
    panelButtons(w).NextLevel2();
    w.step();
    EXPECT_EQ(w.active(), "Level02");
    EXPECT_EQ(w.prefs().get("level", -1), 2);

    panelButtons(w).NextLevel3();  // level 2 was reached by a panel button, not the select screen
    w.step();
    EXPECT_EQ(w.active(), "Level03");
    EXPECT_EQ(w.prefs().get("level", -1), 2);

    panelButtons(w).SelectLevel();
    // One frame makes the switch, and the second gives the select screen time to set its covers
    // before they are read.
    w.step(2);
    EXPECT_EQ(w.active(), "SelectLevel");
    std::vector<bool> expected(11, true);
    expected[0] = expected[1] = false;
    EXPECT_EQ(covers(w), expected);

    // Replaying an old level from the select screen unlocks nothing.
    enterFromSelect(w, 1);
    panelButtons(w).SelectLevel();
    w.step();
    EXPECT_EQ(w.prefs().get("level", -1), 2);
    EXPECT_EQ(LevelUnlocked::level(w.engine), 2);
}

TEST(LevelFlow, ResetLocksAllButTheFirstAndKeepsTheLastEnteredLevel) {
    canopy::testing::TempFolder dir;
    FlowRun w(dir.path(), allScenes());
    // With 4 stored, level 3 is already open, so entering it changes "thelevel" to 3 and leaves
    // the counter alone. Reset then has to bring 4 down to 1 without touching that 3.
    w.prefs().set("level", 4);
    w.open("SelectLevel");
    enterFromSelect(w, 3);
    panelButtons(w).SelectLevel();
    w.step();
    w.the<LevelUnlocked>().Reset();
    w.step();
    EXPECT_EQ(w.prefs().get("level", -1), 1);
    EXPECT_EQ(w.prefs().get("thelevel", -1), 3);
    std::vector<bool> expected(11, true);
    expected[0] = false;
    EXPECT_EQ(covers(w), expected);
}

TEST(LevelFlow, TheStoredCounterIsNeverLoweredByALevelReachedWithoutTheSelectScreen) {
    canopy::testing::TempFolder dir;
    {
        // The inner block ends the first run before the second starts on the same folder, so the
        // values reach the second run only through what was stored.
        FlowRun first(dir.path(), allScenes());
        first.prefs().set("level", 5);
        first.prefs().set("thelevel", 1);
    }
    // A new run that goes straight into a level (a menu shortcut): the
    // counter in memory is still the program-start 1, equal to "thelevel".
    FlowRun w(dir.path(), allScenes());
    w.open("Level03");
    EXPECT_EQ(NextLevel::thelevel(w.engine), 1);
    // The counter in memory matches "thelevel", so this step counts as an unlock from 1 to 2.
    // Writing that 2 would lock levels 3 to 5 again; the stored 5 has to survive.
    panelButtons(w).NextLevel4();
    w.step();
    EXPECT_EQ(w.active(), "Level04");
    EXPECT_EQ(w.prefs().get("level", -1), 5);
    EXPECT_EQ(LevelUnlocked::level(w.engine), 5);
}

TEST(LevelFlow, TheEndMarkerSavesStopsTheHeroAndShowsThePanelTwoSecondsLater) {
    canopy::testing::TempFolder dir;
    FlowRun w(dir.path(), allScenes());
    w.open("Level02");
    GameObject& hero = *w.scene().find("Player");
    Contact other;
    other.tag = "Enemy";
    hero.getComponent<NextLevel>()->onTriggerEnter(other);
    EXPECT_TRUE(hero.getComponent<Player>()->enabled()) << "only the end marker ends the level";

    const auto save = dir.path() / "saveGame.dat";
    // Checked before the marker is touched, so the file found afterwards can only come from that
    // contact and not from loading the level or from the enemy contact.
    ASSERT_FALSE(std::filesystem::exists(save));
    other.tag = "TriggerLevel";
    hero.getComponent<NextLevel>()->onTriggerEnter(other);
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_FALSE(hero.getComponent<Player>()->enabled());
    // 1.9 s and then 0.15 s more bracket the two-second delay from both sides.
    w.stepSeconds(1.9f);
    EXPECT_FALSE(w.scene().find("Panel"));
    w.stepSeconds(0.15f);
    EXPECT_TRUE(w.scene().find("Panel"));
}

TEST(LevelFlow, WinningKeepsAHigherStoredLevelAndMovesOnFiveSecondsLater) {
    canopy::testing::TempFolder dir;
    auto builders = allScenes();
    builders["Level04"] = [](FlowRun& w) {
        level(w);
        w.create("LevelNumber").addComponent<UIText>();
        w.create("YouWinText").addComponent<UIText>();
        w.create("LevelManager").addComponent<LevelManager>();
        w.create("Second LevelManager").addComponent<LevelManager>();
    };
    struct Case { int stored, expected; };
    // Both cases share one folder, so each sets "LevelPassed" before opening the level. Winning
    // level 4 keeps a stored 6 but lifts a stored 2 to 4, the level just won and not the one after
    // it.
    for (const Case c : {Case{6, 6}, Case{2, 4}}) {
        FlowRun w(dir.path(), builders);
        w.prefs().set("LevelPassed", c.stored);
        w.open("Level04");
        EXPECT_FALSE(w.scene().find("YouWinText")) << "hidden at start";
        EXPECT_FALSE(w.scene().find("Second LevelManager")) << "only the first level manager stays";
        w.the<LevelManager>().YouWin();
        w.step();
        EXPECT_EQ(w.prefs().get("LevelPassed", -1), c.expected);
        EXPECT_FALSE(w.scene().find("LevelNumber"));
        EXPECT_TRUE(w.scene().find("YouWinText"));
        w.stepSeconds(4.9f);
        EXPECT_EQ(w.active(), "Level04");
        w.stepSeconds(0.15f);
        EXPECT_EQ(w.active(), "Level05") << "the next build index";
    }
}

TEST(LevelFlow, LosingGoesBackToTheLevelSelectASecondLater) {
    canopy::testing::TempFolder dir;
    auto builders = allScenes();
    builders["Level02"] = [](FlowRun& w) {
        w.create("LevelNumber").addComponent<UIText>();
        w.create("LevelManager").addComponent<LevelManager>();
    };
    FlowRun w(dir.path(), builders);
    w.open("Level02");
    w.the<LevelManager>().youLose();
    w.step();
    EXPECT_FALSE(w.scene().find("LevelNumber"));
    // The frame already stepped counts towards the delay, so one more second ends just past it.
    w.stepSeconds(1.0f);
    EXPECT_EQ(w.active(), "SelectLevel");
}

TEST(LevelFlow, TheLevelLabelShowsTheBuildIndexEveryFrame) {
    canopy::testing::TempFolder dir;
    auto builders = allScenes();
    builders["Level07"] = [](FlowRun& w) {
        auto& o = w.create("LevelNumber");
        o.addComponent<UIText>();
        o.addComponent<LevelNumber>();
    };
    FlowRun w(dir.path(), builders);
    w.open("Level07");
    UIText& label = *w.scene().find("LevelNumber")->getComponent<UIText>();
    EXPECT_EQ(label.text, "Level 7");
    // Overwriting the text by hand tells a label written every frame from one written only at the
    // start.
    label.text = "changed";
    w.step();
    EXPECT_EQ(label.text, "Level 7");
    // Another index shows at once, and is put back as well.
    w.scene().find("LevelNumber")->getComponent<LevelNumber>()->sceneIndex = 12;
    // The scene is still Level07, so "Level 12" shows that the label follows the sceneIndex field
    // and does not read the scene's index anew each frame.
    w.step();
    EXPECT_EQ(label.text, "Level 12");
    label.text = "changed";
    w.step();
    EXPECT_EQ(label.text, "Level 12");
}

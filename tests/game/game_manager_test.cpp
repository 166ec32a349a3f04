// Coins, upgrades, the save file and checkpoints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/checkpoint.h"
#include "game/save/save_file.h"
#include "game/save_game.h"
#include "hero_world.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;
namespace fs = std::filesystem;

namespace {

// A level with a game manager and its own data folder.
struct ManagerWorld {
    // The folder belongs to this struct and outlives the worlds built on it, so what one run saves
    // is there for the next.
    fs::path dir;
    std::unique_ptr<HeroWorld> world;
    HeroWorld::Options options;
    // The process id and a counter give each instance a folder of its own, so tests running side
    // by side never share a save. The game manager is switched on here, and a test's options need
    // not mention it.
    explicit ManagerWorld(HeroWorld::Options o = {}) {
        static int serial = 0;
        dir = fs::temp_directory_path() / ("canopy-gm-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // A folder left over under the same name could hold a save, which the new manager would
        // load.
        fs::remove_all(dir);
        fs::create_directories(dir);
        o.gameManager = true;
        restart(o);
    }
    ~ManagerWorld() {
        // Without this the world would still be alive while its data folder is deleted, since
        // members are destroyed only after this body.
        world.reset();
        fs::remove_all(dir);
    }
    // A new run of the game on the same data folder.
    void restart() { restart(options); }
    void restart(HeroWorld::Options o) {
        options = o;
        // The old world goes first: the assignment below would otherwise build the new one while
        // the old one still exists on the same folder.
        world.reset();
        EngineConfig c;
        c.dataDir = dir;
        world = std::make_unique<HeroWorld>(o, c);
        // One step lets the start-up work run, such as turning spending on, before a test looks at
        // anything.
        world->step();
    }
    // Looked up on every call because a restart or a reload builds a new manager. A reference kept
    // by a test is good only until then.
    GameManager& gm() { return *world->engine.registry.get<GameManager>(); }
    std::string coinText() { return world->scene().find("CoinText")->getComponent<UIText>()->text; }
};

}  // namespace

TEST(GameManager, CoinsAndCollectablesEmptyAboveTheirLimits) {
    ManagerWorld m;
    auto& gm = m.gm();
    struct Case { int start, add, expected; };
    // SetCoins adds to the total. 9999 + 1 and 9990 + 20 both pass 9999 and give 0, with no
    // remainder carried over; -4 + 1 stays at -3, so a negative total is not raised to 0.
    for (const Case& c : {Case{9999, 1, 0}, Case{9990, 20, 0}, Case{5, 3, 8}, Case{-4, 1, -3}}) {
        gm.coins = c.start;
        gm.SetCoins(c.add);
        EXPECT_EQ(gm.coins, c.expected);
        EXPECT_EQ(m.coinText(), std::to_string(c.expected));
    }
    gm.collects = 999;
    gm.SetCollectable(1);
    EXPECT_EQ(gm.collects, 0);
}

TEST(GameManager, TheSpendingSwitchSequence) {
    ManagerWorld m;
    auto& gm = m.gm();
    EXPECT_TRUE(gm.activeCoins) << "start-up turns spending on";
    gm.coins = 300;
    // The 300 coins do not cover 400: the total stops at 0 instead of -100, and the switch goes
    // off.
    gm.UseCoins(400);
    EXPECT_EQ(gm.coins, 0);
    EXPECT_FALSE(gm.activeCoins);
    gm.coins = 700;  // raised by pickups while the switch is off
    gm.CoinsUpgradeMp(600);
    EXPECT_EQ(gm.coins, 700) << "nothing is charged while the switch is off";
    EXPECT_TRUE(gm.activeCoins);
    EXPECT_EQ(gm.mana, 1);
    // The hero's 5 mana from the options plus the one level bought.
    EXPECT_EQ(m.world->player().mana, 6);
    gm.coins = 500;
    gm.CoinsUpgrade(500);
    EXPECT_EQ(gm.coins, 0);
    EXPECT_EQ(gm.healts, 1);
    EXPECT_EQ(m.world->player().health, 4);
    EXPECT_FALSE(gm.activeCoins);
    EXPECT_TRUE(fs::exists(gm.savePath()));
    // The refusal does not come from the argument, as 499 is well above 10.
    gm.coins = 499;
    gm.CoinsUpgrade2(10);
    EXPECT_EQ(gm.healts, 1) << "too few coins: nothing bought";
    gm.coins = 2500;
    // Cleared so that the 3 below is this upgrade's alone, without the level bought earlier.
    gm.healts = 0;
    gm.CoinsUpgrade3(2500);
    EXPECT_EQ(gm.healts, 3);
}

TEST(GameManager, UpgradesSurviveARestartAndApplyToTheHero) {
    ManagerWorld m;
    m.gm().coins = 3100;
    m.gm().CoinsUpgrade2(100);
    m.gm().CoinsUpgradeMp3(100);
    // No test line saves here, so the purchases themselves must have written the file. The
    // expected values are 3100 - 100 - 100 = 2900 coins, 3 + 2 health and 5 + 3 mana.
    m.restart();
    EXPECT_EQ(m.gm().coins, 2900);
    EXPECT_EQ(m.gm().healts, 2);
    EXPECT_EQ(m.world->player().health, 5);
    EXPECT_EQ(m.world->player().mana, 8);
    EXPECT_EQ(m.coinText(), "2900");
}

TEST(GameManager, NoUpgradesLeaveTheDesignersValuesAndDeathLosesUnsavedCoins) {
    ManagerWorld m({.health = 2, .mana = 3});
    EXPECT_EQ(m.world->player().health, 2);
    EXPECT_EQ(m.world->player().mana, 3);
    m.gm().coins = 40;
    m.gm().Save();
    // Makes 45 in memory only; the file still holds 40.
    m.gm().SetCoins(5);
    m.world->player().DamagePlayerInstantDeath();
    // The level reloads about three seconds after a death, so this ends just past it.
    m.world->stepSeconds(3.1f);
    EXPECT_EQ(m.gm().coins, 40) << "the reloaded level starts from the last save";
}

TEST(GameManager, ADamagedSaveChangesNothingAndAFailedSaveStopsNothing) {
    ManagerWorld m;
    auto& gm = m.gm();
    gm.coins = 77;
    gm.Save();
    {
        std::ofstream f(gm.savePath(), std::ios::binary | std::ios::trunc);
        f << "not a save";
    }
    canopy::test::LogCapture log;
    // Differs from the saved 77, so a 5 after loading shows that the total was neither restored
    // nor cleared.
    gm.coins = 5;
    gm.Load();
    EXPECT_EQ(gm.coins, 5);
    EXPECT_TRUE(log.contains("saveGame.dat"));
    // A folder where the file should be: the save fails, the purchase goes on.
    fs::remove(gm.savePath());
    fs::create_directory(gm.savePath());
    gm.coins = 600;
    gm.CoinsUpgradeMp(600);
    EXPECT_EQ(gm.mana, 1);
    EXPECT_EQ(m.world->player().mana, 6);
}

TEST(GameManager, SaveLogLinesAndTheKeyboardSaverKeepItsOwnFile) {
    ManagerWorld m;
    canopy::test::LogCapture log;
    m.gm().coins = 12;
    m.gm().Save();
    EXPECT_TRUE(log.contains("Save Game" + m.dir.string()));
    auto& saver = m.world->create("Saver").addComponent<SaveGame>();
    saver.idPersonagem = 9;
    m.world->tap(KeyCode::W);
    m.world->step();
    EXPECT_TRUE(log.contains("saveGamee" + m.dir.string()));
    m.gm().coins = 0;
    m.gm().Load();
    EXPECT_EQ(m.gm().coins, 12) << "the keyboard saver never replaces the game manager's record";
    // Cleared so that the 9 can only come back from the saver's own file.
    saver.idPersonagem = 0;
    m.world->tap(KeyCode::E);
    m.world->step();
    EXPECT_EQ(saver.idPersonagem, 9);
    EXPECT_TRUE(log.contains("LoadGamess"));
}

TEST(CheckPoints, TheLastPassedWinsAndADeathRestartsThere) {
    ManagerWorld m({.checkPoints = true});
    auto& w = *m.world;
    // Walks towards x from either side until the hero reaches or passes it. From 6.5 to 2.5 the
    // direction is -1, and (6.5 - 2.5) * -1 stays negative until 2.5. The cap of 600 steps keeps a
    // blocked hero from hanging the test.
    auto walkTo = [&](float x) {
        const float dir = x > w.hero().transform.position().x ? 1 : -1;
        dir > 0 ? w.player().WalkRight() : w.player().WalkLeft();
        for (int i = 0; i < 600 && (w.hero().transform.position().x - x) * dir < 0; ++i) w.step();
        w.player().StopMoving();
        w.step(2);
    };
    walkTo(3.5f);
    EXPECT_EQ(m.gm().lastCheckPoint, (Vec2{3, 1}));
    walkTo(6.5f);
    walkTo(2.5f);
    EXPECT_EQ(m.gm().lastCheckPoint, (Vec2{3, 1})) << "A, B, then A again: A";
    w.player().DamagePlayerInstantDeath();
    w.stepSeconds(3.2f);
    EXPECT_NEAR(w.hero().transform.position().x, 3, 0.05f) << "the reloaded level starts at A";
    // Entering the level anew starts at its own start, and forgets A: a
    // death before any checkpoint restarts at the start again.
    w.engine.scenes.load("HeroTest");
    w.step(2);
    EXPECT_NEAR(w.hero().transform.position().x, 0, 0.05f);
    w.player().DamagePlayerInstantDeath();
    w.stepSeconds(3.2f);
    EXPECT_TRUE(w.player().isAlive) << "the level was reloaded";
    EXPECT_NEAR(w.hero().transform.position().x, 0, 0.05f) << "not at the checkpoint of the earlier visit";
}

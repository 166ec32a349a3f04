// The level-complete panel's account of a run on the real Level01: the
// time from entering the level to its end, the level's coins taken, the
// deaths, and the best time the preferences keep for the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "game/checkpoint.h"
#include "game/game_manager.h"
#include "game/level_stats.h"
#include "game/next_level.h"
#include "ui/winner.h"
#include "player/player.h"
#include "support/level_engine.h"

using namespace canopy;

namespace {

// Walks from the LevelComplete object down to one named text line. A missing object or component
// yields a bracketed message instead of a null dereference, so a comparison fails with text that
// names the line.
std::string label(Engine& engine, const std::string& line) {
    const GameObject* panel = engine.scene.find("LevelComplete");
    const GameObject* o = panel ? panel->findChild("CompletePanel/Board/Stats/" + line) : nullptr;
    const UIText* text = o ? o->getComponent<UIText>() : nullptr;
    return text ? text->text : "(no " + line + " line on the panel)";
}

// Whether the panel's star of that name is drawn lit (not darkened).
bool starLit(Engine& engine, const std::string& star) {
    const GameObject* panel = engine.scene.find("LevelComplete");
    const GameObject* o = panel ? panel->findChild("CompletePanel/Board/Stars/" + star) : nullptr;
    const UIImage* image = o ? o->getComponent<UIImage>() : nullptr;
    // A missing image fails the test here as well as returning false; otherwise an EXPECT_FALSE on
    // a star that does not exist would pass unnoticed.
    EXPECT_NE(image, nullptr) << "no " << star << " star on the panel";
    return image && image->color == Color::white();
}

// "Time 1:05.32" in seconds; -1 when it does not read so.
double secondsShown(const std::string& text) {
    int minutes = 0, seconds = 0, hundredths = 0;
    // sscanf returns how many numbers it converted, so text such as "New best!" gives 0 and the
    // result is -1. The last field is taken as two digits: "Time 1:05.32" becomes 60 + 5 + 0.32 =
    // 65.32, while a bare ".5" would count as five hundredths.
    if (std::sscanf(text.c_str(), "Time %d:%d.%d", &minutes, &seconds, &hundredths) != 3) return -1;
    return minutes * 60 + seconds + hundredths / 100.0;
}

// Places the hero directly, without running there, then steps three frames so that the triggers at
// the new place get to act on him before the caller reads any result.
void moveHeroTo(test::LevelEngine& level, Vec2 at) {
    level.engine.scene.find("Player")->transform.setPosition({at.x, at.y, 0});
    level.step(3);
}

}  // namespace

TEST(LevelStats, TimeCoinsAndDeathsAreCountedAcrossADeathAndACheckpointRespawn) {
    test::LevelEngine level;
    ASSERT_TRUE(level.load("Level01"));
    level.step();
    // The start is read from the same clock as the end below, one step after the load, so that
    // their difference can be held against the stored time to a millisecond.
    const double entered = level.engine.time.preciseNow();
    const float checkpointX = level.engine.scene.findObjectOfType<game::CheckPoint>()->transform().position2D().x;
    // Splits the coins at the checkpoint's x and sorts them left to right; a coin exactly at that
    // x counts as before it. It returns positions, not objects, because coins vanish when taken
    // and the death reloads the level, while a position can still be visited afterwards.
    auto coinsAt = [&](bool beyondCheckpoint) {
        std::vector<Vec2> at;
        for (GameObject* c : level.engine.scene.findAllWithTag("Coin"))
            if ((c->transform.position2D().x > checkpointX) == beyondCheckpoint) at.push_back(c->transform.position2D());
        std::sort(at.begin(), at.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
        return at;
    };
    // Counted before the first coin is taken, since this is the total the panel must show after
    // the slash.
    const auto placed = static_cast<int>(level.engine.scene.findAllWithTag("Coin").size());
    const std::vector<Vec2> before = coinsAt(false), after = coinsAt(true);
    ASSERT_GE(before.size(), 3u);
    ASSERT_GE(after.size(), 2u);

    // Three coins, the checkpoint, then a death: the coins are lost with it. The
    // level's coins lie in rows and stacks, so the hero's body may take a
    // neighbour with each.
    for (int i = 0; i < 3; ++i) moveHeroTo(level, before[static_cast<size_t>(i)]);
    EXPECT_GE(level.engine.registry.get<game::GameManager>()->coins, 3);
    // The checkpoint has to be touched before the death; it is what makes the reload put the hero
    // here and not at the level's start.
    moveHeroTo(level, {checkpointX, level.engine.scene.findObjectOfType<game::CheckPoint>()->transform().position2D().y});
    level.engine.scene.findObjectOfType<game::Player>()->DamagePlayerInstantDeath();
    // Long enough for the death's delay and the reload to finish. The objects are looked up again
    // after this, because pointers into the level from before the reload no longer hold.
    level.stepSeconds(3.5f);
    ASSERT_NEAR(level.engine.scene.find("Player")->transform.position2D().x, checkpointX, 0.5f)
        << "the level was reloaded at the checkpoint";
    ASSERT_EQ(level.engine.registry.get<game::GameManager>()->coins, 0);

    // Two coins past the checkpoint, then the end marker.
    for (int i = 0; i < 2; ++i) moveHeroTo(level, after[static_cast<size_t>(i)]);
    // Read from the counter instead of assumed to be 2, because a neighbouring coin may have been
    // taken too. It is the figure the panel is compared with below.
    const int lastAttempt = level.engine.registry.get<game::GameManager>()->coins;
    ASSERT_GE(lastAttempt, 2);
    level.engine.scene.find("Player")->transform.setPosition(
        level.engine.scene.find("TriggerLevel")->transform.position());
    // A negative value means the end has not been seen. The loop gives the marker up to ten frames
    // and takes the hero's component being disabled as the end, noting the time in that very frame
    // so that the measured run is exact.
    double ended = -1;
    for (int i = 0; i < 10 && ended < 0; ++i) {
        level.step();
        if (!level.engine.scene.findObjectOfType<game::Player>()->enabled()) ended = level.engine.time.preciseNow();
    }
    ASSERT_GT(ended, 0) << "the hero never reached the end marker";
    level.stepSeconds(2.5f);
    ASSERT_NE(level.engine.scene.find("CompletePanel"), nullptr) << "the panel shows";

    // The panel's text carries only hundredths of a second, so it gets a tolerance of 0.02; the
    // stored milliseconds are held to 0.001 further down.
    EXPECT_NEAR(secondsShown(label(level.engine, "Time")), ended - entered, 0.02) << label(level.engine, "Time");
    EXPECT_EQ(label(level.engine, "Coins"), "Coins " + std::to_string(lastAttempt) + "/" + std::to_string(placed))
        << "only the coins of the last attempt count: the first ones went with the death";
    EXPECT_EQ(label(level.engine, "Deaths"), "Deaths 1");
    // No preferences were given to this engine, so there is no earlier time to beat and the first
    // finished run is the best.
    EXPECT_EQ(label(level.engine, "Best"), "New best!");
    EXPECT_TRUE(starLit(level.engine, "Finished"));
    EXPECT_FALSE(starLit(level.engine, "NoDeath")) << "the hero died once";
    EXPECT_FALSE(starLit(level.engine, "Coins")) << "a handful of the level's coins";
    // The best time is kept as whole milliseconds. The fallback of 0 stands for a missing key and
    // would fail the comparison that follows.
    const int stored = Platform::of(level.engine).prefs().get(game::LevelStats::bestTimeKey("Level01"), 0);
    EXPECT_NEAR(stored / 1000.0, ended - entered, 0.001);
}

// Each case starts a fresh engine with one stored value and makes the same ten-second run. Against
// 10000 ms a stored 9000 stays, 12000 is replaced, and a value that is no positive number counts
// as no best time at all.
TEST(LevelStats, TheBestTimeIsKeptOnlyWhenBeatenAndADamagedOneStartsAfresh) {
    const std::string key = game::LevelStats::bestTimeKey("Level01");
    struct Case {
        const char* stored;    // the value in the preferences file; empty: none
        int keptMs;            // what the key holds afterwards (the run takes 10 s)
        const char* best;      // the panel's best-time line
        const char* logSays;   // a message about the damaged value, if any
    };
    // The first three cases are sound values or none, the last three damaged ones. "-5" and "0"
    // read as numbers and are refused as times, so the message quotes them; for "ten" the expected
    // message names the preferences file instead.
    for (const Case& c : {Case{"", 10000, "New best!", ""},
                          Case{"9000", 9000, "Best 0:09.00", ""},
                          Case{"12000", 10000, "New best!", ""},
                          Case{"-5", 10000, "New best!", "holds -5, which is no time"},
                          Case{"0", 10000, "New best!", "holds 0, which is no time"},
                          Case{"ten", 10000, "New best!", "preferences.txt"}}) {
        SCOPED_TRACE(std::string("stored: ") + c.stored);
        // The preferences text is a header line followed by key, tab and value. The empty case
        // passes no text at all, so it starts without a preferences file's contents.
        test::LevelEngine level(*c.stored ? "canopy-preferences 1\n" + key + "\t" + c.stored + "\n" : "");
        ASSERT_TRUE(level.load("Level01"));
        level.step();
        level.stepSeconds(10);
        level.engine.scene.findObjectOfType<game::LevelStats>()->LevelEnded();
        level.stepSeconds(1);
        level.engine.scene.findObjectOfType<game::LevelStats>()->LevelEnded();  // a second touch changes nothing

        // Had the second call been counted, the run would measure 11 s: the time line would read
        // 0:11.00 and the best line would no longer say "New best!". The checks here therefore
        // cover the repeated call too.
        EXPECT_EQ(Platform::of(level.engine).prefs().get(key, 0), c.keptMs);
        EXPECT_EQ(label(level.engine, "Best"), c.best);
        EXPECT_EQ(label(level.engine, "Time"), "Time 0:10.00");
        EXPECT_TRUE(starLit(level.engine, "NoDeath"));
        EXPECT_FALSE(starLit(level.engine, "Coins")) << "no coin taken";
        // An empty logSays means that the log is not checked, not that it must be empty.
        if (*c.logSays) {
            EXPECT_TRUE(level.log.contains(c.logSays)) << "the damaged value is reported";
        }
    }
}

// The stars are kept as a sum of bits and each run adds its own to those stored. A run without
// deaths or coins earns 1 | 2 = 3; with a stored 4 the result is 7, so a star from an earlier run
// is not lost.
TEST(LevelStats, EveryStarARunOfTheLevelEarnedIsKeptForTheLevelSelect) {
    const std::string key = game::LevelStats::starsKey("Level01");
    struct Case {
        const char* stored;  // the stars kept before; empty: none
        int kept;            // after a run with no death and no coin taken (finishing 1, no death 2, the coins 4)
        const char* logSays;
    };
    // Valid sets lie between 0 and 7. The 9 has a bit outside them, so the whole value is dropped,
    // its 1 included, and only this run's 3 remains.
    for (const Case& c : {Case{"", 1 | 2, ""}, Case{"4", 1 | 2 | 4, ""}, Case{"9", 1 | 2, "holds 9, which is no set of stars"}}) {
        SCOPED_TRACE(std::string("stored: ") + c.stored);
        test::LevelEngine level(*c.stored ? "canopy-preferences 1\n" + key + "\t" + c.stored + "\n" : "");
        ASSERT_TRUE(level.load("Level01"));
        level.step();
        level.stepSeconds(2);
        level.engine.scene.findObjectOfType<game::LevelStats>()->LevelEnded();
        EXPECT_EQ(Platform::of(level.engine).prefs().get(key, 0), c.kept);
        // Matters most in the case with a stored 4: the preferences keep the coin star, yet the
        // panel leaves it dark because this run took no coin.
        EXPECT_FALSE(starLit(level.engine, "Coins")) << "the panel shows this run's stars only";
        if (*c.logSays) {
            EXPECT_TRUE(level.log.contains(c.logSays)) << "the damaged value is reported";
        }
    }
}

// Checks the rule on plain numbers, without a level.
TEST(LevelStats, StarsForFinishingForNoDeathAndForThreeQuartersOfTheCoins) {
    struct Case {
        int deaths, taken, placed;
        // In the order finishing, no death, coins, the same order as the bits 1, 2 and 4 in the
        // preferences.
        std::array<bool, 3> earned;
    };
    // The pairs sit on both sides of the coin limit: 29 of 40 is 72.5 % and misses, 30 of 40 is
    // exactly 75 % and earns the star. With small totals, 2 of 3 falls short and 3 of 4 is enough.
    // With no coins placed, 0 of 0 earns it.
    for (const Case& c : {Case{0, 40, 40, {true, true, true}}, Case{1, 40, 40, {true, false, true}},
                          Case{0, 29, 40, {true, true, false}},  // just under three quarters
                          Case{0, 30, 40, {true, true, true}},   // three quarters exactly
                          Case{3, 2, 3, {true, false, false}}, Case{0, 3, 4, {true, true, true}},
                          Case{0, 0, 0, {true, true, true}},     // a level without coins
                          Case{2, 0, 0, {true, false, true}}, Case{0, 0, 12, {true, true, false}}})
        EXPECT_EQ(game::LevelStats::starsEarned(c.deaths, c.taken, c.placed), c.earned)
            << c.deaths << " deaths, " << c.taken << " of " << c.placed << " coins";
}

TEST(LevelStats, TheClockReadsInMinutesSecondsAndHundredths) {
    // 65320 ms is one minute and 5320 ms, shown as 1:05.32. Seconds are padded to two digits and
    // minutes are not, and a single millisecond is too little to show.
    for (auto [ms, text] : {std::pair{1, "0:00.00"}, std::pair{9990, "0:09.99"}, std::pair{65320, "1:05.32"},
                            std::pair{600000, "10:00.00"}})
        EXPECT_EQ(game::LevelStats::clock(ms), text) << ms;
}

TEST(LevelStats, TheBossLevelsWinScreenShowsThePanelAboveTheDarkAndTheWinTextClearOfIt) {
    test::LevelEngine level;
    ASSERT_TRUE(level.load("Level11"));
    level.step();
    // What the boss's exit does once the boss is beaten: the level ends and
    // the closing fade begins.
    GameObject* exit = level.engine.scene.find("Black");
    ASSERT_NE(exit, nullptr);
    // Both calls are made by hand, so the test needs no boss fight; the three seconds after them
    // leave time for the fade, the text and the panel to appear.
    exit->getComponent<game::NextLevel>()->DiedBoss();
    exit->getComponent<game::Winner>()->FadeInok();
    level.stepSeconds(3);
    ASSERT_NE(level.engine.scene.find("YouWinText"), nullptr) << "the win text shows";
    ASSERT_NE(level.engine.scene.find("CompletePanel"), nullptr) << "and the panel";

    // The nodes are taken in drawing order, so a higher index means drawn later and therefore on
    // top.
    const auto nodes = level.engine.subsystem<UISystem>()->layout(level.engine.scene);
    // Finds an object's place in the drawing order; an empty path means the top object itself. An
    // object that is not laid out fails the test and returns 0, so the later comparisons still run
    // but their results then mean nothing.
    auto drawn = [&](const std::string& name, const std::string& path) {
        const GameObject* top = level.engine.scene.find(name);
        const GameObject* o = top && !path.empty() ? top->findChild(path) : top;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].object == o) return i;
        ADD_FAILURE() << name << "/" << path << " is not drawn";
        return std::size_t{0};
    };
    const std::size_t veil = drawn("Veil", ""), board = drawn("CompletePanel", "Board"),
                      words = drawn("YouWinText", "Words");
    EXPECT_GT(board, veil) << "the panel with the run's figures is drawn over the dark";
    // The win text's line (centred in its rectangle) stands clear of the board.
    const UINode& w = nodes[words];
    // Y grows downwards. The line is centred, so its bottom is the rectangle's middle plus half
    // the scaled text size: with y 100, height 60, size 40 and scale 1 that is 100 + 30 + 20 =
    // 150. The rectangle's own bottom would be the wrong measure, as it may reach lower than the
    // letters.
    const float textBottom = w.rect.y + w.rect.h / 2 + w.object->getComponent<UIText>()->size * w.scale / 2;
    EXPECT_LE(textBottom, nodes[board].rect.y) << "the win text stands above the panel, not over it";
}

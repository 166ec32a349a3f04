// The level bot on the real levels: it plays each level from its start to
// the end marker by the path drawn in the map, pressing the keys a player
// would, and the level-complete panel comes up with the hero alive.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/checkpoint.h"
#include "game/level_bot.h"
#include "player/player.h"
#include "support/level_engine.h"

using namespace canopy;

namespace {

struct Level : test::LevelEngine {
    game::LevelBot bot{engine};

    // Sets the game up and loads the scene `name` (none when empty).
    explicit Level(const std::string& name) {
        if (!name.empty()) {
            EXPECT_TRUE(load(name)) << name;
        }
    }
};

struct Outcome {
    bool panelShown = false;
    bool heroDied = false;
    float heroX = 0, heroY = 0;  // where the hero was last (where it died, after a death)
    int health = 0;              // the hero's life points at the end
    float seconds = 0;
};

// Plays until the level-complete panel shows, the hero dies, or `limit` seconds pass.
Outcome play(Level& level, float limit) {
    Outcome out;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
        level.bot.beforeFrame(dt);
        level.engine.frame(dt);
        out.seconds += dt;
        if (const auto* hero = level.engine.scene.findObjectOfType<game::Player>()) {
            const auto at = hero->transform().position2D();
            out.heroX = at.x;
            out.heroY = at.y;
            out.health = hero->health;
            if (!hero->isAlive || hero->health <= 0) {
                out.heroDied = true;
                break;  // a death fails the level whatever follows
            }
        }
        if (level.engine.scene.find("CompletePanel")) {
            out.panelShown = true;
            break;
        }
    }
    return out;
}

// "waypoint 3 of 7 (jump at x = 43.5)", or that the path was done.
std::string waypointText(const game::LevelBot& bot, std::size_t index) {
    static const char* const kActions[] = {"run", "jump", "double jump", "drop", "punch", "shoot", "wait"};
    const auto& path = bot.path();
    if (index >= path.size()) return "no waypoint (the path was done)";
    std::ostringstream text;
    text << "waypoint " << index + 1 << " of " << path.size() << " ("
         << kActions[static_cast<int>(path[index].action)] << " at x = " << path[index].x << ")";
    return text.str();
}

// The levels the list says are made: "Level" and two digits, not planned.
std::vector<std::string> madeLevels() {
    Level game("");
    std::vector<std::string> levels;
    const std::regex level("Level[0-9][0-9]");
    for (const std::string& scene : game.engine.scenes.sceneList())
        if (std::regex_match(scene, level) && game.engine.scenes.available(scene)) levels.push_back(scene);
    return levels;
}

}  // namespace

// Every made level, played from its start by its drawn path, ends with the
// level-complete panel, the hero alive and at the end marker.
TEST(LevelBot, BeatsEachMadeLevelFromItsStartToTheCompletePanel) {
    const std::vector<std::string> levels = madeLevels();
    ASSERT_FALSE(levels.empty()) << "no level is made";
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        Level level(name);
        std::string error;
        if (!level.bot.readPath(error)) {
            ADD_FAILURE() << error;
            continue;
        }
        const GameObject* end = level.engine.scene.find("TriggerLevel");
        const float endX = end ? end->transform.position2D().x : 0.0f;
        const Outcome o = play(level, 300);
        const std::string where = "the hero at (" + std::to_string(o.heroX) + ", " + std::to_string(o.heroY) +
                                  "), heading for " + waypointText(level.bot, level.bot.nextWaypoint());
        if (o.heroDied) {
            ADD_FAILURE() << name << ": the hero died after " << o.seconds << " s; " << where;
            continue;
        }
        EXPECT_TRUE(o.panelShown) << name << ": the level-complete panel never showed in " << o.seconds
                                  << " s; " << where;
        EXPECT_TRUE(level.bot.finished()) << name << ": the path was not done; " << where;
        // A boss level has no end marker: its boss ends it.
        if (end) {
            EXPECT_GE(o.heroX, endX - 1.0f) << name << ": the hero is not at the end marker; " << where;
        }
    }
}

// The enemies' timers run on the game's clock, so what the hero meets in a
// level depends on when the level is entered. Level09's fliers and dragons
// are the most sensitive to it: its path wins entered at other moments too,
// and leaves the hero with a life to spare.
TEST(LevelBot, Level09IsBeatenWithALifeToSpareWhenEnteredAtOtherMoments) {
    for (int frames : {40, 130, 230}) {
        SCOPED_TRACE(frames);
        Level level("Menu");
        for (int i = 0; i < frames; ++i) level.engine.frame(1.0f / 60.0f);
        ASSERT_TRUE(level.engine.scenes.loadNow(level.engine, "Level09"));
        std::string error;
        ASSERT_TRUE(level.bot.readPath(error)) << error;
        const Outcome o = play(level, 300);
        const std::string where = "the hero at (" + std::to_string(o.heroX) + ", " + std::to_string(o.heroY) +
                                  "), heading for " + waypointText(level.bot, level.bot.nextWaypoint());
        ASSERT_FALSE(o.heroDied) << "died after " << o.seconds << " s; " << where;
        EXPECT_TRUE(o.panelShown) << where;
        EXPECT_GE(o.health, 2) << where;
    }
}

TEST(LevelBot, ABrokenPathIsNamedWithItsSceneAndWaypoint) {
    {
        Level level("Sandbox");
        std::string error;
        EXPECT_FALSE(level.bot.readPath(error));
        EXPECT_NE(error.find("\"Sandbox\" has no bot path"), std::string::npos) << error;
    }
    struct Broken {
        const char* action;
        float seconds;
        const char* until;
        const char* says;
    };
    for (const Broken& b : {Broken{"fly", 0, "", "unknown action \"fly\""},
                            Broken{"wait", -1, "", "\"seconds\" must be 0 or more"},
                            Broken{"jump", 5, "SnakeBoss", "\"until\" goes only with punch, shoot or wait"},
                            Broken{"punch", 0, "SnakeBoss", "\"until\" needs \"seconds\""}}) {
        SCOPED_TRACE(b.says);
        Level level("Level01");
        auto waypoints = level.engine.scene.findObjectsOfType<game::BotWaypoint>(true);
        ASSERT_GE(waypoints.size(), 2u);
        waypoints[1]->action = b.action;
        waypoints[1]->seconds = b.seconds;
        waypoints[1]->until = b.until;
        std::string error;
        EXPECT_FALSE(level.bot.readPath(error));
        EXPECT_NE(error.find("\"Level01\", waypoint \"" + waypoints[1]->gameObject().name + "\" (number 2)"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

// The hero restarts at the checkpoint passed last, at the checkpoint's own
// position: each checkpoint of the levels (and of the try-out strips) stands
// where the hero is put back standing on the ground, not inside it, where it
// would fall through and die again at every restart.
TEST(LevelCheckPoints, ADeathAfterEachCheckPointRestartsTheHeroStandingThere) {
    std::vector<std::string> scenes = madeLevels();
    scenes.insert(scenes.end(), {"Sandbox", "Playground"});
    for (const std::string& name : scenes) {
        const std::size_t count = Level(name).engine.scene.findObjectsOfType<game::CheckPoint>().size();
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(name + ", checkpoint " + std::to_string(i + 1));
            Level level(name);
            // Past the first frame, which puts the hero at the level's start.
            for (int f = 0; f < 5; ++f) level.engine.frame(1.0f / 60.0f);
            const Vec2 at = level.engine.scene.findObjectsOfType<game::CheckPoint>()[i]->transform().position2D();
            auto* hero = level.engine.scene.findObjectOfType<game::Player>();
            ASSERT_NE(hero, nullptr);
            hero->transform().setPosition({at.x, at.y, 0});
            for (int f = 0; f < 5; ++f) level.engine.frame(1.0f / 60.0f);
            hero->DamagePlayerInstantDeath();
            // The level reloads three seconds after the death; a second more
            // to stand or to fall.
            for (int f = 0; f < 4 * 60; ++f) level.engine.frame(1.0f / 60.0f);
            hero = level.engine.scene.findObjectOfType<game::Player>();
            ASSERT_NE(hero, nullptr);
            const Vec2 now = hero->transform().position2D();
            EXPECT_TRUE(hero->isAlive);
            EXPECT_NEAR(now.x, at.x, 0.5f) << "restarted elsewhere";
            EXPECT_GT(now.y, at.y - 0.3f) << "the hero sank from the checkpoint at y = " << at.y << " to " << now.y;
        }
    }
}

// A standing punch keeps the hero in place and punching as its cool-down
// allows, and ends as soon as the object it waits for is gone.
TEST(LevelBot, AStandingPunchGoesOnUntilItsTargetIsGone) {
    Level level("Level01");
    auto waypoints = level.engine.scene.findObjectsOfType<game::BotWaypoint>(true);
    ASSERT_FALSE(waypoints.empty());
    waypoints[0]->action = "punch";
    waypoints[0]->seconds = 8;
    waypoints[0]->until = "Target";
    GameObject& target = level.engine.scene.createObject("Target");
    std::string error;
    ASSERT_TRUE(level.bot.readPath(error)) << error;

    const float dt = 1.0f / 60.0f, standX = level.bot.path()[0].x;
    int punches = 0;
    float lastAttack = 0, movedOnAt = -1;
    for (int frame = 0; frame < 10 * 60 && movedOnAt < 0; ++frame) {
        const float now = static_cast<float>(frame) * dt;
        if (frame == 5 * 60) level.engine.scene.destroy(target);
        level.bot.beforeFrame(dt);
        level.engine.frame(dt);
        const auto* hero = level.engine.scene.findObjectOfType<game::Player>();
        ASSERT_NE(hero, nullptr);
        if (hero->nextAttack != lastAttack) ++punches, lastAttack = hero->nextAttack;
        if (punches > 0 && hero->transform().position2D().x > standX + 0.5f) movedOnAt = now;
    }
    EXPECT_GE(punches, 4) << "punched over and over while standing";
    EXPECT_NEAR(movedOnAt, 5.0f, 0.5f) << "ran on once the target was gone, long before its eight seconds";
}

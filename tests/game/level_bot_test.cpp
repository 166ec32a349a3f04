// The level bot on the real levels: it plays each level from its start to
// the end marker by the path drawn in the map, pressing the keys a player
// would, and the level-complete panel comes up with the hero alive.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/runner/options.h"
#include "game/level_bot.h"
#include "app/setup.h"
#include "player/player.h"
#include "support/harness.h"
#include "temp_folder.h"

using namespace canopy;

namespace {

struct Level {
    canopy::testing::TempFolder data;
    test::LogCapture quiet;
    Engine engine{EngineConfig{.headless = true, .assetsDir = std::string(CANOPY_SOURCE_DIR) + "/assets",
                               .dataDir = data.path()}};
    game::LevelBot bot{engine};

    explicit Level(const std::string& name) {
        RunOptions options;
        options.headless = true;
        gameHooks().setup(engine, options);
        EXPECT_TRUE(engine.scenes.loadNow(engine, name)) << name;
    }
};

struct Outcome {
    bool panelShown = false;
    bool heroDied = false;
    float heroX = 0;
    float seconds = 0;
};

// Plays until the level-complete panel shows, or for `limit` seconds.
Outcome play(Level& level, float limit) {
    Outcome out;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
        level.bot.beforeFrame(dt);
        level.engine.frame(dt);
        out.seconds += dt;
        if (const auto* hero = level.engine.scene.findObjectOfType<game::Player>()) {
            out.heroX = hero->transform().position2D().x;
            if (!hero->isAlive || hero->health <= 0) out.heroDied = true;
        }
        if (level.engine.scene.find("CompletePanel")) {
            out.panelShown = true;
            break;
        }
    }
    return out;
}

}  // namespace

TEST(LevelBot, BeatsEachDrawnLevelFromItsStartToTheCompletePanel) {
    for (const std::string name : {"Level01"}) {
        SCOPED_TRACE(name);
        Level level(name);
        std::string error;
        ASSERT_TRUE(level.bot.readPath(error)) << error;
        const GameObject* end = level.engine.scene.find("TriggerLevel");
        ASSERT_NE(end, nullptr) << "every level has its end marker";
        const Outcome o = play(level, 240);
        EXPECT_TRUE(o.panelShown) << "the level-complete panel never showed; the hero stopped at x = " << o.heroX;
        EXPECT_FALSE(o.heroDied);
        EXPECT_TRUE(level.bot.finished());
        EXPECT_GE(o.heroX, end->transform.position2D().x - 1.0f) << "the hero is at the end marker";
    }
}

TEST(LevelBot, ABrokenPathIsNamedWithItsSceneAndWaypoint) {
    {
        Level level("Sandbox");
        std::string error;
        EXPECT_FALSE(level.bot.readPath(error));
        EXPECT_NE(error.find("\"Sandbox\" has no bot path"), std::string::npos) << error;
    }
    for (auto [field, value, says] : {std::tuple{"action", "fly", "unknown action \"fly\""},
                                      std::tuple{"seconds", "-1", "\"seconds\" must be 0 or more"}}) {
        Level level("Level01");
        auto waypoints = level.engine.scene.findObjectsOfType<game::BotWaypoint>(true);
        ASSERT_GE(waypoints.size(), 2u);
        if (std::string(field) == "action") waypoints[1]->action = value;
        else waypoints[1]->seconds = std::stof(value);
        std::string error;
        EXPECT_FALSE(level.bot.readPath(error));
        EXPECT_NE(error.find("\"Level01\", waypoint \"" + waypoints[1]->gameObject().name + "\" (number 2)"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

// 300 enemies of the game's own prefabs on a 400-tile level: half of them
// template snakes patrolling by their probes between wall posts, half
// chasers (SnakeLVL2 and EnemyFollow) awake and walking at the hero. One
// iteration is one frame at 60 frames a second: every behaviour's physics
// and frame steps, the physics world's step with its contact reports, and
// the routines. Goal: under 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "enemies/enemy_follow.h"
#include "enemies/snake_lvl2.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/tilemap_collider.h"
#include "engine/scene/scene_files.h"
#include "engine/tiles/tilemap.h"

using namespace canopy;

namespace {

constexpr int kWide = 380;          // floor tiles, plus one wall post every 19 of them: 400 tiles
constexpr int kPostEvery = 19;
constexpr int kEnemies = 300;
constexpr float kDt = 1.0f / 60.0f;

struct Level {
    std::unique_ptr<Engine> engine;

    Level() {
        EngineConfig config;
        config.assetsDir = CANOPY_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(config);
        auto& files = scene::SceneFiles::of(*engine);
        if (!files.install()) throw std::runtime_error("the scene list does not read");
        Scene& s = engine->scene;
        Scene::BuildScope scope(s);

        // Two rows: wall posts on top, the floor under them (its top at y = -1).
        auto tiles = std::make_shared<Tileset>();
        tiles->tileCount = 1;
        tiles->tiles.resize(1);
        tiles->tiles[0].solid = true;
        GameObject& ground = s.createObject("Ground");
        ground.layer = PhysicsWorld::of(*engine).layers().index("Ground");
        auto& map = ground.addComponent<Tilemap>();
        map.width = kWide;
        map.height = 2;
        map.tilesets.push_back({1, tiles});
        map.cells.assign(kWide * 2, 0u);
        for (int x = 0; x < kWide; ++x) {
            map.cells[kWide + x] = 1u;
            if (x % kPostEvery == 0) map.cells[x] = 1u;
        }
        ground.addComponent<TilemapCollider>();

        scene::Report report;
        auto prefab = [&](const char* name) -> GameObject& {
            GameObject* tpl = files.prefabs().get(name, report);
            if (!tpl) throw std::runtime_error(std::string("no prefab ") + name + ": " + report.summary());
            return *tpl;
        };
        s.instantiate(prefab("MainCamera"), {kWide / 2.0f, 4, -10}, {});
        GameObject& hero = s.instantiate(prefab("Player"), {kWide / 2.0f + 0.5f, 0.0f, 0}, {});
        hero.name = "Player";

        // Fifteen to a stretch between two posts, 1.2 units apart.
        const int segments = kWide / kPostEvery;
        for (int i = 0; i < kEnemies; ++i) {
            const int segment = i % segments, slot = i / segments;
            const float x = static_cast<float>(segment * kPostEvery) + 1.6f + 1.2f * static_cast<float>(slot);
            const char* cls = i % 2 == 0 ? "enemies/Snake" : (i % 4 == 1 ? "enemies/SnakeLVL2" : "enemies/EnemyFollow");
            GameObject& e = s.instantiate(prefab(cls), {x, -1 + 0.52f, 0}, {});
            // Every chaser awake, wherever the hero is.
            if (auto* c = e.getComponent<game::SnakeLVL2>()) c->distanceAttack = 1000;
            if (auto* c = e.getComponent<game::EnemyFollow>()) c->distanceAttack = 1000;
        }
    }
};

void BM_EnemiesPatrolAndChase(benchmark::State& state) {
    setLogToStderr(false);
    Level level;
    for (int i = 0; i < 120; ++i) level.engine->frame(kDt);  // landed and under way
    for (auto _ : state) level.engine->frame(kDt);
    state.counters["enemies"] = kEnemies;
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::of(*level.engine).bodyCount());
    setLogToStderr(true);
}
BENCHMARK(BM_EnemiesPatrolAndChase)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

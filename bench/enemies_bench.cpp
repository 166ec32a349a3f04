// 300 enemies of the game's own prefabs on a level 400 tiles long: half of
// them template snakes patrolling by their probes, half chasers (SnakeLVL2
// and EnemyFollow) awake and walking at the hero. One iteration is one frame
// at 60 frames a second: every behaviour's physics and frame steps, the
// physics world's step with its contact reports, and the routines. Goal:
// under 0.3 ms a frame.
//
// BM_EnemiesPatrolAndChase places them as a level designer would: the level
// is 400 tiles long (our longest is 264) and 27 high, the hero on the forest
// floor along the bottom, and six tiers of branches above it, four tiles
// apart. Each tier is 25 pairs of 16 tiles: a ledge of 7 with one patrolling
// snake on it, a gap, a pen of 7 between two posts with one chaser in it, a
// gap. So every snake has a ledge to itself and turns at its ends, and every
// chaser walks at the hero until its pen's post stops it.
//
// BM_EnemiesCrowded is the older layout, kept so that its figure stays in
// view: one floor with a post every 19 tiles (400 tiles in all) and fifteen
// enemies 1.5 wide to each 18-tile stretch, 1.2 apart. They cannot fit, so
// they ride on each other and the snakes turn every step in the air.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "enemies/enemy_follow.h"
#include "enemies/snake.h"
#include "enemies/snake_lvl2.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tilemap_collider.h"
#include "engine/scene/scene_files.h"
#include "engine/tiles/tilemap.h"

using namespace canopy;

namespace {

constexpr int kEnemies = 300;
constexpr float kDt = 1.0f / 60.0f;

// A layout fills the map's cells (row 0 at the top; a cell's top edge is at
// y = -row) and says where the hero and each enemy stand.
struct Layout {
    int width = 0, height = 0;
    std::function<void(std::vector<std::uint32_t>& cells)> draw;
    Vec2 hero;
    std::function<Vec2(int i)> enemyAt;  // where enemy i is placed
};

// Every other enemy a template snake; the chasers in between alternate.
const char* enemyClass(int i) { return i % 2 == 0 ? "enemies/Snake" : (i % 4 == 1 ? "enemies/SnakeLVL2" : "enemies/EnemyFollow"); }

// Just above a floor whose top is row `row`: every enemy's feet clear it
// (the chasers' reach 0.75 below their middle). An enemy placed with its
// feet in a thin ledge would be pushed out through the bottom.
float above(int row) { return -static_cast<float>(row) + 0.8f; }

Layout designed() {
    constexpr int kWide = 400, kHigh = 27, kTiers = 6, kPair = 16, kPairs = kWide / kPair;
    constexpr int kFloorRow = kHigh - 2;  // the forest floor, two tiles thick
    static_assert(kTiers * kPairs * 2 == kEnemies);
    auto tierRow = [](int tier) { return kFloorRow - 4 * (tier + 1); };
    Layout l;
    l.width = kWide;
    l.height = kHigh;
    l.draw = [=](std::vector<std::uint32_t>& cells) {
        auto set = [&](int col, int row) { cells[static_cast<size_t>(row * kWide + col)] = 1u; };
        for (int x = 0; x < kWide; ++x) {
            set(x, kFloorRow);
            set(x, kFloorRow + 1);
        }
        for (int tier = 0; tier < kTiers; ++tier) {
            const int row = tierRow(tier);
            for (int p = 0; p < kPairs; ++p) {
                const int x0 = p * kPair;
                for (int x = 0; x < 7; ++x) set(x0 + x, row);      // the snake's ledge
                for (int x = 8; x < 15; ++x) set(x0 + x, row);     // the pen's floor
                set(x0 + 8, row - 1);                              // and its posts
                set(x0 + 14, row - 1);
            }
        }
    };
    l.hero = {kWide / 2.0f + 0.5f, above(kFloorRow) + 0.3f};
    l.enemyAt = [=](int i) {
        const int tier = i / (2 * kPairs), p = i / 2 % kPairs;
        const float x = static_cast<float>(p * kPair) + (i % 2 == 0 ? 3.5f : 11.5f);
        return Vec2{x, above(tierRow(tier))};
    };
    return l;
}

Layout crowded() {
    constexpr int kWide = 380;  // floor tiles, plus one wall post every 19 of them: 400 tiles
    constexpr int kPostEvery = 19;
    Layout l;
    l.width = kWide;
    l.height = 2;
    l.draw = [=](std::vector<std::uint32_t>& cells) {
        for (int x = 0; x < kWide; ++x) {
            cells[static_cast<size_t>(kWide + x)] = 1u;
            if (x % kPostEvery == 0) cells[static_cast<size_t>(x)] = 1u;
        }
    };
    l.hero = {kWide / 2.0f + 0.5f, 0.0f};
    // Fifteen to a stretch between two posts, 1.2 units apart.
    l.enemyAt = [=](int i) {
        const int segments = kWide / kPostEvery;
        const int segment = i % segments, slot = i / segments;
        return Vec2{static_cast<float>(segment * kPostEvery) + 1.6f + 1.2f * static_cast<float>(slot), -1 + 0.52f};
    };
    return l;
}

struct Level {
    std::unique_ptr<Engine> engine;
    std::vector<Handle<game::Snake>> snakes;
    std::vector<Handle<GameObject>> enemies;
    std::vector<float> placedY;

    explicit Level(const Layout& layout) {
        EngineConfig config;
        config.assetsDir = CANOPY_SOURCE_DIR "/assets";
        engine = std::make_unique<Engine>(config);
        auto& files = scene::SceneFiles::of(*engine);
        if (!files.install()) throw std::runtime_error("the scene list does not read");
        Scene& s = engine->scene;
        Scene::BuildScope scope(s);

        auto tiles = std::make_shared<Tileset>();
        tiles->tileCount = 1;
        tiles->tiles.resize(1);
        tiles->tiles[0].solid = true;
        GameObject& ground = s.createObject("Ground");
        ground.layer = PhysicsWorld::of(*engine).layers().index("Ground");
        auto& map = ground.addComponent<Tilemap>();
        map.width = layout.width;
        map.height = layout.height;
        map.tilesets.push_back({1, tiles});
        std::vector<std::uint32_t> cells(static_cast<size_t>(layout.width * layout.height), 0u);
        layout.draw(cells);
        map.setCells(std::move(cells));
        ground.addComponent<TilemapCollider>();

        scene::Report report;
        auto prefab = [&](const char* name) -> GameObject& {
            GameObject* tpl = files.prefabs().get(name, report);
            if (!tpl) throw std::runtime_error(std::string("no prefab ") + name + ": " + report.summary());
            return *tpl;
        };
        s.instantiate(prefab("MainCamera"), {layout.hero.x, layout.hero.y + 4, -10}, {});
        GameObject& hero = s.instantiate(prefab("Player"), {layout.hero.x, layout.hero.y, 0}, {});
        hero.name = "Player";

        for (int i = 0; i < kEnemies; ++i) {
            const Vec2 at = layout.enemyAt(i);
            GameObject& e = s.instantiate(prefab(enemyClass(i)), {at.x, at.y, 0}, {});
            enemies.push_back(&e);
            placedY.push_back(at.y);
            if (auto* snake = e.getComponent<game::Snake>()) snakes.push_back(snake);
            // Every chaser awake, wherever the hero is.
            if (auto* c = e.getComponent<game::SnakeLVL2>()) c->distanceAttack = 1000;
            if (auto* c = e.getComponent<game::EnemyFollow>()) c->distanceAttack = 1000;
        }
    }
};

// What the enemies do, watched over frames outside the timing: how often a
// snake turns round (patrolling a 7-tile ledge at 1.5 units a second, it
// walks about 5.5 units between turns; a snake riding on others turns every
// step) and how many enemies fell off or climbed onto something (are more
// than a tile above or below where they were placed).
void watch(benchmark::State& state, Level& level, int frames) {
    std::vector<bool> facing;
    for (auto& s : level.snakes) facing.push_back(s->facingRight);

    double turns = 0;
    for (int f = 0; f < frames; ++f) {
        level.engine->frame(kDt);
        for (size_t i = 0; i < level.snakes.size(); ++i) {
            const game::Snake* s = level.snakes[i].get();
            if (!s || s->facingRight == facing[i]) continue;
            facing[i] = s->facingRight;
            ++turns;
        }
    }
    int moved = 0;
    for (size_t i = 0; i < level.enemies.size(); ++i) {
        const GameObject* e = level.enemies[i].get();
        if (!e || std::fabs(e->transform.position().y - level.placedY[i]) > 1.0f) ++moved;
    }
    const double seconds = frames * static_cast<double>(kDt);
    state.counters["turns_per_snake_s"] = turns / static_cast<double>(level.snakes.size()) / seconds;
    state.counters["off_their_floor"] = moved;
}

void runFrames(benchmark::State& state, const Layout& layout) {
    setLogToStderr(false);
    Level level(layout);
    for (int i = 0; i < 120; ++i) level.engine->frame(kDt);  // landed and under way
    watch(state, level, 600);
    for (auto _ : state) level.engine->frame(kDt);
    state.counters["enemies"] = kEnemies;
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::of(*level.engine).bodyCount());
    setLogToStderr(true);
}

void BM_EnemiesPatrolAndChase(benchmark::State& state) { runFrames(state, designed()); }
void BM_EnemiesCrowded(benchmark::State& state) { runFrames(state, crowded()); }
BENCHMARK(BM_EnemiesPatrolAndChase)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EnemiesCrowded)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Box2D's own share, as a yardstick: a bare Box2D world holding a copy of
// the designed level's bodies and shapes as they stand once under way
// (the same places, settings and filtering), stepped with the game's
// iteration counts and nothing of ours around it. Walking, every body
// keeps the speed it had, turning back 2.5 units either side of where it
// was placed (so a snake stays on its ledge and a chaser leans on its
// pen's posts, as in the game); at rest, each stands still, kept awake. The
// last argument switches Box2D's continuous collision (time of impact)
// off, to show what that costs; the game keeps it on.
struct BareCopy : b2ContactFilter {
    b2World world{b2Vec2(0, -9.81f)};
    b2ContactFilter* original;
    struct Walker {
        b2Body* body;
        float home, speed;
    };
    std::vector<Walker> walkers;

    static b2Fixture* originalOf(b2Fixture* f) { return reinterpret_cast<b2Fixture*>(f->GetUserData().pointer); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return original->ShouldCollide(originalOf(a), originalOf(b)); }

    // `placedX` gives where a body's object was placed.
    BareCopy(PhysicsWorld::Impl& from, const std::function<float(const GameObject&)>& placedX) : original(&from) {
        world.SetGravity(from.world.GetGravity());
        world.SetContactFilter(this);
        for (b2Body* o = from.world.GetBodyList(); o; o = o->GetNext()) {
            if (!o->IsEnabled()) continue;
            b2BodyDef d;
            d.type = o->GetType();
            d.position = o->GetPosition();
            d.angle = o->GetAngle();
            d.linearVelocity = o->GetLinearVelocity();
            d.angularVelocity = o->GetAngularVelocity();
            d.linearDamping = o->GetLinearDamping();
            d.angularDamping = o->GetAngularDamping();
            d.fixedRotation = o->IsFixedRotation();
            d.bullet = o->IsBullet();
            d.gravityScale = o->GetGravityScale();
            d.allowSleep = o->IsSleepingAllowed();
            d.awake = o->IsAwake();
            b2Body* b = world.CreateBody(&d);
            for (b2Fixture* f = o->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                fd.userData.pointer = reinterpret_cast<uintptr_t>(f);
                b->CreateFixture(&fd);
            }
            b2MassData mass;
            o->GetMassData(&mass);
            b->SetMassData(&mass);
            const auto* rb = reinterpret_cast<const Rigidbody*>(o->GetUserData().pointer);
            if (d.type == b2_dynamicBody && rb) {
                const float vx = d.linearVelocity.x;
                walkers.push_back({b, placedX(rb->gameObject()), std::fabs(vx) > 0.1f ? vx : 1.5f});
            }
        }
    }
    void step(bool walking) {
        for (Walker& w : walkers) {
            if (walking) {
                const float x = w.body->GetPosition().x;
                if ((x > w.home + 2.5f && w.speed > 0) || (x < w.home - 2.5f && w.speed < 0)) w.speed = -w.speed;
                w.body->SetLinearVelocity({w.speed, w.body->GetLinearVelocity().y});
            } else {
                w.body->SetLinearVelocity({0, w.body->GetLinearVelocity().y});
            }
        }
        world.Step(kDt, 8, 3);
    }
};

void BM_EnemiesBareBox2D(benchmark::State& state) {
    setLogToStderr(false);
    const bool walking = state.range(0) != 0;
    const Layout layout = designed();
    Level level(layout);
    for (int i = 0; i < 120; ++i) level.engine->frame(kDt);  // landed and under way
    PhysicsWorld& physics = PhysicsWorld::of(*level.engine);
    BareCopy bare(physics.impl(), [&](const GameObject& o) {
        for (int i = 0; i < kEnemies; ++i)
            if (level.enemies[static_cast<size_t>(i)].get() == &o) return layout.enemyAt(i).x;
        return layout.hero.x;
    });
    bare.world.SetAllowSleeping(walking);
    bare.world.SetContinuousPhysics(state.range(1) != 0);
    for (int i = 0; i < 120; ++i) bare.step(walking);
    for (auto _ : state) bare.step(walking);
    int touching = 0;
    for (b2Contact* c = bare.world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    state.counters["touching"] = touching;
    state.counters["game_touching"] = [&] {
        int n = 0;
        for (b2Contact* c = physics.impl().world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
        return n;
    }();
    int awake = 0;
    for (const BareCopy::Walker& w : bare.walkers) awake += w.body->IsAwake();
    state.counters["awake"] = awake;
    setLogToStderr(true);
}
BENCHMARK(BM_EnemiesBareBox2D)
    ->ArgNames({"walking", "continuous"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

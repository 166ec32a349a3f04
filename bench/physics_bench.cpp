// One physics step of 500 dynamic bodies over a 400-tile level, through our
// layer (transform sync, write-back, contact reports) and, for comparison,
// a bare Box2D world holding the same shapes. The "ratio" counter is our
// step's time over the bare step's time on the same motion (goal: <= 1.1).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tilemap_collider.h"
#include "engine/tiles/tilemap.h"

using namespace canopy;

namespace {

constexpr int kBodies = 500;
constexpr int kTilesWide = 200, kTilesHigh = 2;  // 400 tiles
constexpr float kDt = 1.0f / 60.0f;
constexpr float kBox = 0.5f;
constexpr int kCycle = 240;  // steps from the drop until the world is built anew

Vec2 startOf(int i) { return {2.0f + static_cast<float>(i % 100) * 1.9f + 0.1f * static_cast<float>(i / 100), 1.0f + static_cast<float>(i / 100) * 1.2f}; }

struct Ours {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    PhysicsWorld* world = nullptr;
    explicit Ours(bool listeners) {
        auto tiles = std::make_shared<Tileset>();
        tiles->tileCount = 1;
        tiles->tiles.resize(1);
        tiles->tiles[0].solid = true;
        GameObject& ground = engine->scene.createObject("Ground");
        PhysicsWorld::of(*engine).layers().setNames({"Default", "Ground"});
        ground.layer = PhysicsWorld::of(*engine).layers().index("Ground");
        auto& map = ground.addComponent<Tilemap>();
        map.width = kTilesWide;
        map.height = kTilesHigh;
        map.tilesets.push_back({1, tiles});
        map.cells.assign(kTilesWide * kTilesHigh, 1u);
        ground.addComponent<TilemapCollider>();
        for (int i = 0; i < kBodies; ++i) {
            GameObject& o = engine->scene.createObject("Body");
            o.transform.setPosition({startOf(i), 0});
            o.addComponent<Rigidbody>();
            o.addComponent<BoxCollider>().size = {kBox, kBox};
            if (listeners) o.addComponent<Behaviour>();
        }
        world = &PhysicsWorld::of(*engine);
    }
    void step() { world->fixedStep(*engine, kDt); }
};

struct Bare {
    b2World world{b2Vec2(0.0f, -9.81f)};
    Bare() {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        const float w = kTilesWide, h = kTilesHigh;
        const b2Vec2 loop[4] = {{0, -h}, {w, -h}, {w, 0}, {0, 0}};
        b2ChainShape chain;
        chain.CreateLoop(loop, 4);
        b2FixtureDef gf;
        gf.shape = &chain;
        gf.friction = 0.4f;
        ground->CreateFixture(&gf);
        b2PolygonShape shape;
        shape.SetAsBox(kBox / 2, kBox / 2);
        for (int i = 0; i < kBodies; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            const Vec2 p = startOf(i);
            bd.position.Set(p.x, p.y);
            b2Body* b = world.CreateBody(&bd);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1.0f / (kBox * kBox);  // mass 1, as ours
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            b->SetAngularDamping(0.05f);
        }
    }
    void step() { world.Step(kDt, 8, 3); }
};

// Each iteration is one drop: both worlds are built anew and each runs its
// kCycle steps on its own (the motion is the same in both, and neither
// disturbs the other's caches, as in a game with one world).
void runCompared(benchmark::State& state, bool listeners) {
    setLogToStderr(false);
    double oursTime = 0, bareTime = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>(listeners);
        auto bare = std::make_unique<Bare>();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (int i = 0; i < kCycle; ++i) ours->step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kCycle; ++i) bare->step();
        const auto t2 = Clock::now();
        oursTime += std::chrono::duration<double>(t1 - t0).count();
        bareTime += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        ours.reset();
        bare.reset();
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations()) * kCycle;
    state.counters["ours_us"] = oursTime / steps * 1e6;
    state.counters["bare_us"] = bareTime / steps * 1e6;
    state.counters["ratio"] = bareTime > 0 ? oursTime / bareTime : 0;
}

// The iteration time is one drop through both worlds; the counters are per step.
void BM_PhysicsStepVsBareBox2D(benchmark::State& state) { runCompared(state, false); }
BENCHMARK(BM_PhysicsStepVsBareBox2D)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with a behaviour on every body, so that contacts are reported.
void BM_PhysicsStepWithListenersVsBareBox2D(benchmark::State& state) { runCompared(state, true); }
BENCHMARK(BM_PhysicsStepWithListenersVsBareBox2D)->Unit(benchmark::kMillisecond)->Iterations(10);

// Once the pile has come to rest and gone to sleep (iteration: 100 steps of each).
void BM_PhysicsStepAtRest(benchmark::State& state) {
    setLogToStderr(false);
    Ours ours(false);
    Bare bare;
    for (int i = 0; i < 600; ++i) {
        ours.step();
        bare.step();
    }
    double oursTime = 0, bareTime = 0;
    using Clock = std::chrono::steady_clock;
    constexpr int kRun = 100;  // steps of each world in a row
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kRun; ++i) ours.step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kRun; ++i) bare.step();
        const auto t2 = Clock::now();
        oursTime += std::chrono::duration<double>(t1 - t0).count();
        bareTime += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * kRun;
    state.counters["ours_us"] = oursTime / n * 1e6;
    state.counters["bare_us"] = bareTime / n * 1e6;
    state.counters["ratio"] = bareTime > 0 ? oursTime / bareTime : 0;
    int awakeOurs = 0, awakeBare = 0;
    for (auto* rb : ours.engine->scene.findObjectsOfType<Rigidbody>()) awakeOurs += rb->isAwake();
    for (b2Body* b = bare.world.GetBodyList(); b; b = b->GetNext()) awakeBare += b->IsAwake() && b->GetType() == b2_dynamicBody;
    state.counters["ours_awake"] = awakeOurs;
    // Both worlds hold the same simulation work.
    state.counters["ours_contacts"] = ours.world->impl().world.GetContactCount();
    state.counters["bare_contacts"] = bare.world.GetContactCount();
    state.counters["bare_awake"] = awakeBare;
    // Both worlds ran the same motion, bit for bit: the share of bodies
    // that ended in exactly the same place (bodies are listed newest first
    // in both).
    int same = 0;
    const b2Body* o = ours.world->impl().world.GetBodyList();
    for (const b2Body* b = bare.world.GetBodyList(); b && o; b = b->GetNext(), o = o->GetNext())
        same += b->GetPosition() == o->GetPosition() && b->GetAngle() == o->GetAngle();
    state.counters["same_places"] = static_cast<double>(same) / (kBodies + 1);
}
BENCHMARK(BM_PhysicsStepAtRest)->Unit(benchmark::kMillisecond);

}  // namespace

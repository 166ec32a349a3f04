// One physics step of 500 dynamic bodies over a 400-tile level, through our
// layer (transform sync, write-back, contact reports) and, for comparison,
// a bare Box2D world holding the same shapes. The "ratio" counter is our
// step's time over the bare step's time on the same motion (goal: <= 1.1),
// both in the thread's CPU time.
// With listeners, the bare world hears its contacts the way a careful direct
// user of Box2D would write it (see BareReports), so both sides do the same
// job; "ratio_vs_silent" compares with a bare world that reports nothing, the
// yardstick this case had before.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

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

// The time this thread has run, in seconds. The machines these run on are
// shared: a stretch spent waiting for a core counts on the wall clock, and
// falls on one world or the other by chance.
double cpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Vec2 startOf(int i) { return {2.0f + static_cast<float>(i % 100) * 1.9f + 0.1f * static_cast<float>(i / 100), 1.0f + static_cast<float>(i / 100) * 1.2f}; }

// A behaviour that hears every collision report and counts it.
struct Listening : Behaviour {
    long* heard = nullptr;
    void onCollisionEnter(const Contact&) override { ++*heard; }
    void onCollisionStay(const Contact&) override { ++*heard; }
    void onCollisionExit(const Contact&) override { ++*heard; }
};

struct Ours {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    PhysicsWorld* world = nullptr;
    long heard = 0;  // reports heard by the bodies' behaviours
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
        map.setCells(std::vector<std::uint32_t>(kTilesWide * kTilesHigh, 1u));
        ground.addComponent<TilemapCollider>();
        for (int i = 0; i < kBodies; ++i) {
            GameObject& o = engine->scene.createObject("Body");
            o.transform.setPosition({startOf(i), 0});
            o.addComponent<Rigidbody>();
            o.addComponent<BoxCollider>().size = {kBox, kBox};
            if (listeners) o.addComponent<Listening>().heard = &heard;
        }
        world = &PhysicsWorld::of(*engine);
    }
    void step() { world->fixedStep(*engine, kDt); }
};

// A contact as one body's callback hears it: the other body and both
// fixtures, a point, the normal from this body to the other and the other's
// velocity relative to this one (what the game's reports carry).
struct BareContact {
    b2Body* other;
    b2Fixture* own;
    b2Fixture* otherFixture;
    b2Vec2 point, normal, relativeVelocity;
};
enum class Touch { Begin, Stay, End };

// The per-body callback, found through the body's user data.
struct BodyListener {
    virtual ~BodyListener() = default;
    virtual void onContact(Touch kind, const BareContact& c) = 0;
};
struct CountingListener : BodyListener {
    long* heard = nullptr;
    void onContact(Touch, const BareContact&) override { ++*heard; }
};

// What a careful direct user of Box2D writes to hand contacts to each body:
// begins and ends are noted while the world steps (it is locked then, and a
// contact may be gone by the step's end, so a begin's point and velocities
// are read at once), and after the step each begin and end goes to both
// bodies' callbacks, then a stay for every touching contact with an awake
// body that did not begin in this step (resting piles stay quiet, as in the
// game).
class BareReports : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        Noted n = noted(Touch::Begin, c);
        describe(c, n);
        notes_.push_back(n);
        begun_.push_back(c);
    }
    void EndContact(b2Contact* c) override { notes_.push_back(noted(Touch::End, c)); }

    void deliver(b2World& world) {
        for (const Noted& n : notes_) tellBoth(n);
        notes_.clear();
        std::sort(begun_.begin(), begun_.end());
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            if (!awake(c->GetFixtureA()->GetBody()) && !awake(c->GetFixtureB()->GetBody())) continue;
            if (!begun_.empty() && std::binary_search(begun_.begin(), begun_.end(), c)) continue;
            Noted n = noted(Touch::Stay, c);
            describe(c, n);
            tellBoth(n);
        }
        begun_.clear();
    }

private:
    struct Noted {
        Touch kind;
        b2Fixture* a;
        b2Fixture* b;
        b2Vec2 point{0, 0}, normal{0, 0}, relativeVelocity{0, 0};
    };
    static Noted noted(Touch kind, b2Contact* c) { return {kind, c->GetFixtureA(), c->GetFixtureB()}; }
    static bool awake(const b2Body* b) { return b->GetType() != b2_staticBody && b->IsAwake(); }
    // The middle of the contact's points, its normal (from A to B) and B's
    // velocity relative to A.
    static void describe(b2Contact* c, Noted& n) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const int count = c->GetManifold()->pointCount;
        b2Vec2 sum(0, 0);
        for (int i = 0; i < count; ++i) sum += wm.points[i];
        if (count > 0) n.point = (1.0f / static_cast<float>(count)) * sum;
        n.normal = wm.normal;
        n.relativeVelocity = n.b->GetBody()->GetLinearVelocity() - n.a->GetBody()->GetLinearVelocity();
    }
    static void tellBoth(const Noted& n) {
        b2Body* a = n.a->GetBody();
        b2Body* b = n.b->GetBody();
        if (auto* l = reinterpret_cast<BodyListener*>(a->GetUserData().pointer))
            l->onContact(n.kind, {b, n.a, n.b, n.point, n.normal, n.relativeVelocity});
        if (auto* l = reinterpret_cast<BodyListener*>(b->GetUserData().pointer))
            l->onContact(n.kind, {a, n.b, n.a, n.point, -n.normal, -n.relativeVelocity});
    }

    std::vector<Noted> notes_;
    std::vector<b2Contact*> begun_;
};

struct Bare {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::unique_ptr<BareReports> reports;  // with listeners only
    std::vector<CountingListener> listeners;
    long heard = 0;
    explicit Bare(bool withListeners = false) {
        if (withListeners) {
            reports = std::make_unique<BareReports>();
            world.SetContactListener(reports.get());
            listeners.resize(kBodies);
            for (auto& l : listeners) l.heard = &heard;
        }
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
            if (reports) bd.userData.pointer = reinterpret_cast<uintptr_t>(&listeners[static_cast<std::size_t>(i)]);
            b2Body* b = world.CreateBody(&bd);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1.0f / (kBox * kBox);  // mass 1, as ours
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            b->SetAngularDamping(0.05f);
        }
    }
    void step() {
        world.Step(kDt, 8, 3);
        if (reports) reports->deliver(world);
    }
};

// Each iteration is one drop: the worlds are built anew and each runs its
// kCycle steps on its own (the motion is the same in all, and none disturbs
// another's caches, as in a game with one world). With listeners, a third,
// silent bare world gives the old yardstick alongside.
void runCompared(benchmark::State& state, bool listeners) {
    setLogToStderr(false);
    double oursTime = 0, bareTime = 0, silentTime = 0;
    long oursHeard = 0, bareHeard = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ours = std::make_unique<Ours>(listeners);
        auto bare = std::make_unique<Bare>(listeners);
        auto silent = listeners ? std::make_unique<Bare>() : nullptr;
        state.ResumeTiming();
        const double t0 = cpuNow();
        for (int i = 0; i < kCycle; ++i) ours->step();
        const double t1 = cpuNow();
        for (int i = 0; i < kCycle; ++i) bare->step();
        const double t2 = cpuNow();
        if (silent)
            for (int i = 0; i < kCycle; ++i) silent->step();
        const double t3 = cpuNow();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
        silentTime += t3 - t2;
        oursHeard += ours->heard;
        bareHeard += bare->heard;
        state.PauseTiming();
        ours.reset();
        bare.reset();
        silent.reset();
        state.ResumeTiming();
    }
    const double steps = static_cast<double>(state.iterations()) * kCycle;
    state.counters["ours_us"] = oursTime / steps * 1e6;
    state.counters["bare_us"] = bareTime / steps * 1e6;
    state.counters["ratio"] = bareTime > 0 ? oursTime / bareTime : 0;
    if (listeners) {
        state.counters["silent_us"] = silentTime / steps * 1e6;
        state.counters["ratio_vs_silent"] = silentTime > 0 ? oursTime / silentTime : 0;
        // Both sides hand the same reports to their bodies (a report reaches
        // both bodies of a contact, the ground none).
        state.counters["ours_reports"] = static_cast<double>(oursHeard) / steps;
        state.counters["bare_reports"] = static_cast<double>(bareHeard) / steps;
    }
}

// The iteration time is one drop through both worlds; the counters are per step.
void BM_PhysicsStepVsBareBox2D(benchmark::State& state) { runCompared(state, false); }
BENCHMARK(BM_PhysicsStepVsBareBox2D)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with a behaviour on every body hearing its collision reports,
// against a bare world whose bodies hear theirs.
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
    constexpr int kRun = 100;  // steps of each world in a row
    for (auto _ : state) {
        const double t0 = cpuNow();
        for (int i = 0; i < kRun; ++i) ours.step();
        const double t1 = cpuNow();
        for (int i = 0; i < kRun; ++i) bare.step();
        const double t2 = cpuNow();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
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

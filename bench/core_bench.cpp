// The cost of the frame loop itself and of spawning.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

using namespace canopy;

namespace {

struct Ticker : Behaviour {
    int ticks = 0;
    void update() override { ++ticks; }
    Routine sleeper() {
        for (;;) co_await seconds(1000.0f);
    }
};
CANOPY_REFLECT(Ticker) {}

// One frame with 10,000 active behaviours, each with a per-frame step and a
// routine that is waiting. Goal: well under 1 ms.
void BM_FrameWith10kBehaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) {
        auto& t = engine.scene.createObject("t").addComponent<Ticker>();
        t.startRoutine(t.sleeper());
    }
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["behaviours"] = 10000;
}
BENCHMARK(BM_FrameWith10kBehaviours)->Unit(benchmark::kMicrosecond);

// Spawning and destroying 10,000 copies of a template of five objects.
void BM_Spawn10kFiveObjectTemplates(benchmark::State& state) {
    Engine engine;
    GameObject& root = engine.templates.createObject("root");
    root.addComponent<Ticker>();
    GameObject* parent = &root;
    for (int i = 0; i < 4; ++i) {
        parent = &engine.templates.createObject("part", parent);
        parent->addComponent<Ticker>();
    }
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) engine.scene.instantiate(root, {static_cast<float>(i), 0, 0}, {});
        for (GameObject* o : engine.scene.roots()) engine.scene.destroy(*o);
        engine.frame(1.0f / 60);
    }
}
BENCHMARK(BM_Spawn10kFiveObjectTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

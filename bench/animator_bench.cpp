// The cost of one animation step over a level's worth of animated objects.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace canopy {
namespace {

constexpr const char* kWalker = R"({
  "parameters": {"Walk": {"type": "bool"}, "Hit": {"type": "trigger"}},
  "clips": {"Idle": {"frames": ["s#0", "s#1", "s#2", "s#3"], "fps": 8},
            "Run": {"frames": ["s#0", "s#1", "s#2", "s#3"], "fps": 12, "events": [{"frame": 2, "activate": "Dust"}]}},
  "states": {"Idle": {"clip": "Idle"}, "Run": {"clip": "Run"}, "Hurt": {"clip": "Idle"}},
  "entry": "Idle",
  "transitions": [{"from": "Idle", "to": "Run", "when": [{"param": "Walk", "is": true}]},
                  {"from": "Run", "to": "Idle", "when": [{"param": "Walk", "is": false}]},
                  {"from": "Any", "to": "Hurt", "when": [{"param": "Hit"}]},
                  {"from": "Hurt", "to": "Idle", "exitTime": 1.0}]})";

void AnimateObjects(benchmark::State& state) {
    Engine engine;
    engine.addSubsystem<Animation>();
    for (int i = 0; i < 4; ++i) engine.assets.put<Sprite>("s#" + std::to_string(i), std::make_shared<Sprite>());
    auto controller = parseAnimatorController(kWalker, "walker.anim.json", engine.assets);
    // Unanimated scenery in between, as in a level.
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = engine.scene.createObject("Walker");
        o.addComponent<SpriteRenderer>();
        engine.scene.createObject("Dust", &o);
        auto& a = o.addComponent<Animator>();
        a.setController(controller);
        a.setBool("Walk", i % 2 == 0);
        for (int j = 0; j < 3; ++j) engine.scene.createObject("Scenery").addComponent<SpriteRenderer>();
    }
    int frame = 0;
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        if (++frame % 30 == 0)
            for (Animator* a : engine.scene.findObjectsOfType<Animator>()) a->setTrigger("Hit");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimateObjects)->Arg(100)->Arg(500);

}  // namespace
}  // namespace canopy

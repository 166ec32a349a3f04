// Many coins in a level, the most numerous object of any map, while nothing
// happens to them: what one costs in memory and in time each frame (goals:
// under 2 KB and under 0.1 us a frame; 10,000 under 1 ms a frame and under
// 40 MB). The whole game runs: every module, the view drawn every frame in
// the software renderer, the coins spread over a level 400 units wide, the
// camera at one end of it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/runner/options.h"
#include "engine/runner/runner.h"
#include "engine/scene/report.h"
#include "engine/scene/scene_files.h"
#include "app/setup.h"

namespace canopy {
namespace {

struct GameWorld {
    std::unique_ptr<Engine> engine;
    explicit GameWorld(bool draw) {
        EngineConfig config;
        // The source tree's assets, not the folder beside the binary: a copy
        // of the binary kept elsewhere to compare builds measures the same.
        config.assetsDir = CANOPY_SOURCE_DIR "/assets";
        config.dataDir = std::filesystem::temp_directory_path() / "canopy-coins-bench-data";
        engine = std::make_unique<Engine>(config);
        RunOptions options;
        options.headless = true;
        gameHooks().setup(*engine, options);
        engine->subsystem<Renderer>()->setDrawEveryFrame(draw);
        if (!engine->scenes.loadNow(*engine, "Empty")) {
            why = "the scene Empty does not load";
            return;
        }
        scene::Report report;
        coin = scene::SceneFiles::of(*engine).prefabs().get("Coin", report, &why);
    }
    GameObject* coin = nullptr;
    std::string why;  // why there is no coin
    void spawn(int n) {
        for (int i = 0; i < n; ++i)
            engine->scene.instantiate(*coin, Vec3{static_cast<float>(i % 400) + 0.5f, static_cast<float>(i / 400 % 40) - 20.0f, 0}, {});
    }
    // Then waits for the renderer's writer thread, which makes a capture's
    // picture ready after the first drawn frame: its memory is not the coins'.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
        engine->subsystem<Renderer>()->finishCaptures();
    }
};

// Bytes handed out by malloc, small blocks and mapped ones.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Frame time with N idle coins, less the same frame with none.
void BM_IdleCoins(benchmark::State& state) {
    setLogToStderr(false);
    const int n = static_cast<int>(state.range(0));
    GameWorld world(true);
    if (!world.coin) {
        state.SkipWithError(("no Coin to spawn: " + world.why).c_str());
        return;
    }
    world.frames(10);
    const std::size_t before = heapInUse();
    world.spawn(n);
    world.frames(120);  // everything started, every body asleep
    const std::size_t after = heapInUse();
    for (auto _ : state) world.engine->frame(1.0f / 60.0f);
    state.counters["bytes_per_coin"] = n ? static_cast<double>(after - before) / n : 0;
    state.counters["MB_all"] = static_cast<double>(after - before) / (1 << 20);
    setLogToStderr(true);
}
BENCHMARK(BM_IdleCoins)->ArgName("coins")->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace canopy

// Drawing cost of a busy screen: 2,000 alpha-blended 32x32 sprites from one
// atlas, software renderer, 1280x720. flip: half of them mirrored; tint: all
// drawn at 90% opacity (the software renderer's slow modulated blend).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/runner/options.h"
#include "engine/runner/runner.h"
#include "app/setup.h"
#include "engine/render/sprite.h"

namespace canopy {
namespace {

std::filesystem::path makeAtlas() {
    const auto dir = std::filesystem::temp_directory_path() / "canopy-render-bench";
    std::filesystem::create_directories(dir / "sprites");
    // 8x8 frames of 32x32 with soft, half-transparent edges.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int fx = x % 32, fy = y % 32;
            const bool edge = fx < 4 || fx > 27 || fy < 4 || fy > 27;
            const Uint32 a = edge ? 0x80u : 0xFFu;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = (a << 24) | ((x * 3) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x40;
        }
    IMG_SavePNG(s, (dir / "sprites" / "atlas.png").string().c_str());
    SDL_FreeSurface(s);
    std::ofstream json(dir / "sprites" / "atlas.json");
    json << R"({"image": "atlas.png", "pixelsPerUnit": 64, "frames": {)";
    for (int i = 0; i < 64; ++i)
        json << (i ? "," : "") << "\"f" << i << "\": {\"rect\": [" << (i % 8) * 32 << ", " << (i / 8) * 32 << ", 32, 32]}";
    json << "}}";
    return dir;
}

void BM_TwoThousandSprites(benchmark::State& state) {
    const auto dir = makeAtlas();
    EngineConfig config;
    config.assetsDir = dir;
    Engine engine(config);
    auto& renderer = engine.addSubsystem<Renderer>();
    renderer.setDrawEveryFrame(true);
    engine.scene.createObject("Main Camera");
    // Spread over the view (20 x 11.25 units) and a little beyond, so some are culled.
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = engine.scene.createObject("S");
        o.transform.setPosition({engine.random.range(-11.0f, 11.0f), engine.random.range(-6.0f, 6.0f), 0});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(engine.assets.get<Sprite>("sprites/atlas.json#f" + std::to_string(i % 64)));
        r.color = {1, 1, 1, state.range(1) ? 0.9f : 1.0f};
        r.flipX = (i % 2) && state.range(0);
        r.sortingOrder = i % 4;
    }
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    state.counters["drawn"] = renderer.stats().sprites;
    state.counters["culled"] = renderer.stats().culled;
    state.counters["calls"] = renderer.stats().drawCalls;
}
BENCHMARK(BM_TwoThousandSprites)->ArgNames({"flip", "tint"})->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace canopy

namespace canopy {
namespace {

// The Sandbox as the game plays it (every module, the view drawn every
// frame), in the software renderer at the benchmark's width (16:9), after
// 30 frames of play; nullptr (the benchmark skipped) if it does not load.
std::unique_ptr<Engine> playSandbox(benchmark::State& state) {
    EngineConfig config;
    config.assetsDir = CANOPY_SOURCE_DIR "/assets";
    config.dataDir = std::filesystem::temp_directory_path() / "canopy-render-bench-data";
    auto engine = std::make_unique<Engine>(config);
    RunOptions options;
    options.headless = true;
    gameHooks().setup(*engine, options);
    auto* renderer = engine->subsystem<Renderer>();
    renderer->settings().offscreenWidth = static_cast<int>(state.range(0));
    renderer->settings().offscreenHeight = static_cast<int>(state.range(0)) * 9 / 16;
    renderer->setDrawEveryFrame(true);
    if (!engine->scenes.loadNow(*engine, "Sandbox")) {
        state.SkipWithError("the Sandbox does not load");
        return nullptr;
    }
    for (int i = 0; i < 30; ++i) engine->frame(1.0f / 60.0f);
    return engine;
}

// One whole frame of the Sandbox, at 1280x720 or 1920x1080. The windowed
// figures (tools/measure_window.sh) add presenting to the display and
// waiting for events.
void BM_SandboxFrame(benchmark::State& state) {
    setLogToStderr(false);
    const auto engine = playSandbox(state);
    if (!engine) return;
    auto* renderer = engine->subsystem<Renderer>();
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine->frame(1.0f / 60.0f);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["drawn"] = renderer->stats().sprites;
    state.counters["calls"] = renderer->stats().drawCalls;
    setLogToStderr(true);
}
BENCHMARK(BM_SandboxFrame)->ArgName("width")->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

// The same frames when one in 30 asks for a screen capture, as the hero's
// arrow key does twice a second: what the frame that shoots costs the game's
// thread (the picture is written elsewhere, and as in play the one before
// is written by the time the next is asked for). "shot_ms" is those frames' mean
// wall time, "shot_max_ms" the slowest; compare with BM_SandboxFrame. At
// 120 Hz a frame has 8.3 ms.
void BM_SandboxFrameThatCaptures(benchmark::State& state) {
    setLogToStderr(false);
    const auto engine = playSandbox(state);
    if (!engine) return;
    auto* renderer = engine->subsystem<Renderer>();
    std::vector<double> shots;
    int frame = 0;
    for (auto _ : state) {
        const bool shoot = frame++ % 30 == 0;
        if (shoot) {
            // In play the last capture is written long before the next
            // (arrows are half a second apart); here frames come far faster.
            state.PauseTiming();
            renderer->finishCaptures();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (shoot) captureScreen(*engine, "SomeLevel");
        engine->frame(1.0f / 60.0f);
        if (shoot) shots.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double sum = 0;
    for (double t : shots) sum += t;
    state.counters["shot_ms"] = shots.empty() ? 0 : sum / static_cast<double>(shots.size());
    state.counters["shot_max_ms"] = shots.empty() ? 0 : *std::max_element(shots.begin(), shots.end());
    setLogToStderr(true);
}
BENCHMARK(BM_SandboxFrameThatCaptures)->ArgName("width")->Arg(1280)->Arg(1920)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace canopy

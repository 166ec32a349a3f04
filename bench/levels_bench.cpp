// The largest of the made levels (Level01 to Level11, by map area), with
// the game set up as the binary sets itself up headless (every module, the
// real assets):
//
// BM_LoadLargestLevel: loading it warm, again and again (prefab templates
//   built, tilesets and files cached). Goal: under 5 ms.
// BM_SimulateLargestLevel: one iteration is one second of play, 60 frames,
//   with the level bot running its path (reloaded from the start once it is
//   through). "x_real_time" is seconds played per second of the machine's
//   time. Goal: over 2,000.
// BM_SimulateLevel/level:N: the same on LevelNN, for every level, to see
//   which costs most (the largest map is not always the slowest to play).
// BM_LayoutForKeys: what an arrow key lays out in Level01, running and
//   paused: whole:1 every canvas (what each press cost before; pointers and
//   the drawing still need it), whole:0 only what the keys can reach
//   (nothing while the level's panels are shut).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runner/options.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/ui_system.h"
#include "game/level_bot.h"
#include "ui/pause_menu.h"

using namespace canopy;

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

struct Game {
    fs::path data = fs::temp_directory_path() / ("canopy-levels-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine;
    std::string level;  // the largest made level (or the one asked for), empty if none is made

    // `only`: that level instead of the largest, if it is made.
    explicit Game(const std::string& only = {}) {
        setLogToStderr(false);
        fs::create_directories(data);
        EngineConfig config;
        config.assetsDir = CANOPY_SOURCE_DIR "/assets";
        config.dataDir = data;
        engine = std::make_unique<Engine>(config);
        RunOptions options;
        options.headless = true;
        gameHooks().setup(*engine, options);
        auto& files = scene::SceneFiles::of(*engine);
        if (!files.install()) return;
        long largest = 0;
        for (const auto& e : files.list().scenes) {
            if (e.planned || e.name.rfind("Level", 0) != 0) continue;
            if (!only.empty()) {
                if (e.name == only) level = e.name;
                continue;
            }
            std::ifstream in(fs::path(CANOPY_SOURCE_DIR "/assets") / e.file);
            const auto map = nlohmann::json::parse(in, nullptr, false);
            if (map.is_discarded()) continue;
            const long area = map.value("width", 0L) * map.value("height", 0L);
            if (area > largest) largest = area, level = e.name;
        }
    }
    ~Game() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
        setLogToStderr(true);
    }
    bool load() { return engine->scenes.loadNow(*engine, level); }
    // Loads the level and names it on the benchmark's line, or skips the benchmark.
    bool ready(benchmark::State& state) {
        if (level.empty() || !load()) {
            state.SkipWithError(("no made level loads: " + engine->scenes.lastError()).c_str());
            return false;
        }
        state.SetLabel(level);
        return true;
    }
};

void BM_LoadLargestLevel(benchmark::State& state) {
    Game game;
    if (!game.ready(state)) return;
    for (auto _ : state) {
        game.load();
        benchmark::DoNotOptimize(game.engine->scene.objects().size());
    }
    state.counters["objects"] = static_cast<double>(game.engine->scene.objects().size());
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// Plays the game's level for the benchmark's iterations, a second of play each.
void simulate(benchmark::State& state, Game& game) {
    if (!game.ready(state)) return;
    game::LevelBot bot(*game.engine);
    std::string error;
    if (!bot.readPath(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            bot.beforeFrame(kDt);
            game.engine->frame(kDt);
        }
        state.PauseTiming();
        if (game.engine->scene.find("CompletePanel") || game.engine->scenes.activeName() != game.level) {
            game.load();
            bot.readPath(error);
        }
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SimulateLargestLevel(benchmark::State& state) {
    Game game;
    simulate(state, game);
}
BENCHMARK(BM_SimulateLargestLevel)->Unit(benchmark::kMillisecond);

void BM_SimulateLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Game game(std::string("Level") + (n < 10 ? "0" : "") + std::to_string(n));
    simulate(state, game);
}
BENCHMARK(BM_SimulateLevel)->ArgName("level")->DenseRange(1, 11)->Unit(benchmark::kMillisecond);

void BM_LayoutForKeys(benchmark::State& state) {
    Game game("Level01");
    if (!game.ready(state)) return;
    Engine& engine = *game.engine;
    for (int f = 0; f < 120; ++f) engine.frame(kDt);
    if (state.range(1)) {
        if (auto* pause = engine.scene.findObjectOfType<game::PauseMenu>(true)) pause->Pause();
        engine.frame(kDt);
    }
    auto* ui = engine.subsystem<UISystem>();
    std::size_t nodes = 0;
    for (auto _ : state) {
        const std::vector<UINode> laid = state.range(0) ? ui->layout(engine.scene) : ui->navigationLayout(engine.scene);
        nodes = laid.size();
        benchmark::DoNotOptimize(laid.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LayoutForKeys)->ArgNames({"whole", "paused"})->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

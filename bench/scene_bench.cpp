// Loading a scene with everything warm (prefab templates built, tilesets
// and the files in the page cache): goal under 20 ms for the largest scene.
//
// BM_LoadGeneratedLevel: a generated level larger than any of ours, 400 x 40
//   cells in three tile layers and 600 placed prefabs with fields and
//   references between them.
// BM_LoadLargestListedScene: the largest map of the real scene list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/runner/runner.h"
#include "engine/scene/scene_files.h"

namespace canopy {
namespace bench {

class BenchWalker : public Behaviour {
public:
    float speed = 1;
    int health = 3;
    bool facingRight = true;
    Handle<GameObject> target;
    std::vector<Handle<GameObject>> loot;
};
class BenchPart : public Component {
public:
    float size = 1;
};

}  // namespace bench

using bench::BenchPart;
using bench::BenchWalker;
CANOPY_REFLECT(BenchWalker) {
    t.field("speed", &BenchWalker::speed).field("health", &BenchWalker::health).field("facingRight", &BenchWalker::facingRight);
    t.field("target", &BenchWalker::target).field("loot", &BenchWalker::loot);
}
CANOPY_REFLECT(BenchPart) { t.field("size", &BenchPart::size); }

namespace {
namespace fs = std::filesystem;

class StandInRenderer : public Component {};
class StandInCollider : public Component {};

template <class T>
void standIn(const char* name) {
    if (TypeRegistry::instance().find(name)) return;
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.create = [] { return std::make_unique<T>(); };
    info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    TypeRegistry::instance().add(std::move(info));
}

// The drawing and physics modules register these; a build without them
// still measures the loader.
void ensureTileClasses() {
    standIn<StandInRenderer>("TilemapRenderer");
    standIn<StandInCollider>("TilemapCollider");
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

fs::path generate() {
    const fs::path root = fs::temp_directory_path() / ("canopy-scene-bench-" + std::to_string(::getpid()));
    write(root / "tilesets/ground.tsj", R"({"type": "tileset", "name": "ground", "image": "ground.png", "imagewidth": 256,
        "imageheight": 256, "tilewidth": 16, "tileheight": 16, "columns": 16, "tilecount": 256,
        "tiles": [{"id": 1, "properties": [{"name": "solid", "type": "bool", "value": true}]}]})");
    write(root / "prefabs/Walker.prefab.json", R"({"tag": "Enemy", "components": [{"type": "BenchWalker", "fields": {"speed": 2}}],
        "children": [{"name": "Eyes", "components": [{"type": "BenchPart"}]}, {"name": "Feet", "position": [0, -0.5],
        "components": [{"type": "BenchPart", "fields": {"size": 0.5}}]}]})");
    write(root / "prefabs/Coin.prefab.json", R"({"tag": "Coin", "components": [{"type": "BenchPart"}]})");
    const int w = 400, h = 40;
    std::ostringstream m;
    m << R"({"type": "map", "orientation": "orthogonal", "tilewidth": 16, "tileheight": 16, "width": )" << w
      << R"(, "height": )" << h << R"(, "infinite": false, "tilesets": [{"firstgid": 1, "source": "../tilesets/ground.tsj"}], "layers": [)";
    for (int l = 0; l < 3; ++l) {
        m << R"({"id": )" << l + 1 << R"(, "name": "Tiles)" << l << R"(", "type": "tilelayer", "width": )" << w
          << R"(, "height": )" << h << R"(, "properties": [{"name": "collider", "type": "bool", "value": )"
          << (l == 0 ? "true" : "false") << R"(}], "data": [)";
        for (int i = 0; i < w * h; ++i) m << (i ? "," : "") << ((i / w > h - 6 || (i * 7 + l) % 13 == 0) ? 2 : 0);
        m << "]},";
    }
    m << R"({"id": 9, "name": "Objects", "type": "objectgroup", "objects": [)";
    for (int i = 1; i <= 600; ++i) {
        const bool walker = i % 2;
        m << (i > 1 ? "," : "") << R"({"id": )" << i << R"(, "type": ")" << (walker ? "Walker" : "Coin") << R"(", "name": "o)" << i
          << R"(", "x": )" << (i * 10) % (w * 16) << R"(, "y": )" << 16 * (i % 30) << R"(, "point": true, "properties": [)";
        if (walker)
            m << R"({"name": "health", "type": "int", "value": 5}, {"name": "facingRight", "type": "bool", "value": false},)"
              << R"({"name": "target", "type": "object", "value": )" << (i % 600) + 1 << R"(},)"
              << R"({"name": "loot", "type": "string", "value": "[{\"prefab\": \"Coin\"}, {\"prefab\": \"Coin\"}]"},)"
              << R"({"name": "Feet/BenchPart.size", "type": "float", "value": 0.25})";
        m << "]}";
    }
    m << "]}]}";
    write(root / "scenes/Big.tmj", m.str());
    write(root / "scenes/scenes.json", R"({"scenes": [{"name": "Big"}]})");
    return root;
}

void loadWarm(benchmark::State& state, const fs::path& assets, const std::string& name) {
    setLogToStderr(false);
    EngineConfig config;
    config.assetsDir = assets;
    Engine engine(config);
    auto& files = scene::SceneFiles::of(engine);
    if (!files.install() || !engine.scenes.loadNow(engine, name)) {
        state.SkipWithError(("cannot load " + name + ": " + engine.scenes.lastError()).c_str());
        return;
    }
    for (auto _ : state) {
        engine.scenes.loadNow(engine, name);
        benchmark::DoNotOptimize(engine.scene.objects().size());
    }
    state.counters["objects"] = static_cast<double>(engine.scene.objects().size());
    setLogToStderr(true);
}

void BM_LoadGeneratedLevel(benchmark::State& state) {
    ensureTileClasses();
    const fs::path root = generate();
    loadWarm(state, root, "Big");
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_LoadGeneratedLevel)->Unit(benchmark::kMillisecond);

void BM_LoadLargestListedScene(benchmark::State& state) {
    const fs::path assets = CANOPY_SOURCE_DIR "/assets";
    EngineConfig config;
    config.assetsDir = assets;
    Engine probe(config);
    auto& files = scene::SceneFiles::of(probe);
    std::string largest;
    std::uintmax_t size = 0;
    std::error_code ec;
    if (files.install())
        for (auto& e : files.list().scenes)
            if (auto s = fs::file_size(assets / e.file, ec); !ec && s > size) size = s, largest = e.name;
    if (largest.empty()) {
        state.SkipWithError("no scene of the list is made yet");
        return;
    }
    state.SetLabel(largest);
    loadWarm(state, assets, largest);
}
BENCHMARK(BM_LoadLargestListedScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace canopy

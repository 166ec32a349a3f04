// libFuzzer target for the scene and prefab loader: any map and prefab text
// must either load or give findings that name a file and say what is wrong,
// never crash, hang, read out of bounds or throw past the loader.
//
// An input is a map, then a NUL byte, then a prefab. The map is loaded as
// "scenes/Fuzz.tmx" when it starts with '<' (TMX), else as
// "scenes/Fuzz.tmj", and the prefab as "prefabs/Fuzz.prefab.json", inside a
// copy of the game's assets, so a map can place the game's real prefabs and
// the fuzzed one (type "Fuzz").
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_files.h"

namespace {
namespace fs = std::filesystem;

// A scratch copy of the assets for the whole run, removed at exit.
struct Assets {
    fs::path root;
    Assets() {
        std::string pattern = (fs::temp_directory_path() / "canopy-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("scene_loader_fuzz: cannot make a scratch folder");
            std::abort();
        }
        root = pattern;
        fs::copy(fs::path(CANOPY_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
    }
    ~Assets() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const std::string& file, std::string_view text) const {
        std::ofstream out(root / "assets" / file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
};

const Assets& assets() {
    static const Assets a;
    return a;
}

void check(const canopy::scene::Report& report) {
    for (const auto& f : report.findings())
        if (f.file.empty() || f.message.empty()) __builtin_trap();  // a finding must say where and what
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    canopy::setLogToStderr(false);
    (void)assets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view map = input.substr(0, cut);
    const std::string_view prefab = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const Assets& a = assets();
    const std::string mapFile = map.starts_with('<') ? "scenes/Fuzz.tmx" : "scenes/Fuzz.tmj";
    a.write(mapFile, map);
    a.write("prefabs/Fuzz.prefab.json", prefab);

    canopy::EngineConfig config;
    config.headless = true;
    config.assetsDir = a.root / "assets";
    config.dataDir = a.root / "data";
    canopy::Engine engine(config);
    auto& files = canopy::scene::SceneFiles::of(engine);
    if (!files.install()) __builtin_trap();  // the real scene list always installs
    canopy::scene::Report report;
    canopy::Scene scratch(&engine, false);
    files.buildMap(mapFile, scratch, report);
    check(report);
    canopy::scene::Report prefabReport;
    (void)files.prefabs().get("Fuzz", prefabReport);
    check(prefabReport);
    return 0;
}

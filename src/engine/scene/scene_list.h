#pragma once
// The scene list, assets/scenes/scenes.json: scene names in build-index
// order, each with its map file (relative to assets/scenes, default
// "<name>.tmj", or "<name>.tmx" when only that exists), and the physics layer names.
//   {"scenes": [{"name": "Menu", "planned": true},
//               {"name": "Level01", "file": "Level01.tmj"}, ...],
//    "layers": ["Default", "Ground"]}
// "planned": true marks a scene whose map is not made yet: the checker
// warns about its missing file instead of failing. Drop the mark once the
// map exists (the checker reminds you).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/scene/report.h"

namespace canopy::scene {

struct SceneEntry {
    std::string name;
    std::string file;  // relative to the assets folder
    bool planned = false;
};

struct SceneList {
    static constexpr const char* kFile = "scenes/scenes.json";
    std::vector<SceneEntry> scenes;
    std::vector<std::string> layers;

    const SceneEntry* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // Reads and checks the list; problems become findings on the list file.
    static std::optional<SceneList> read(const AssetCache& assets, Report& report);
};

}  // namespace canopy::scene

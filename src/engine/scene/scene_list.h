#pragma once
// The scene list, assets/scenes/scenes.json: scene names in build-index
// order, each with its map file (relative to assets/scenes, default
// "<name>.tmj", or "<name>.tmx" when only that exists), the physics layer
// names, and which layers' solid colliders meet.
//   {"scenes": [{"name": "Menu", "planned": true},
//               {"name": "Level01", "file": "Level01.tmj"}, ...],
//    "layers": ["Default", "Ground", "Pickup"],
//    "layerCollisions": {"Pickup": ["Ground"]}}
// "layerCollisions": for each layer named, the only layers its solid
// colliders meet (a pair meets only if neither side leaves the other out);
// every layer not named meets them all. Triggers report colliders of every
// layer whatever the table says: a dropped coin falls through the hero but
// the hero still picks it up.
// "planned": true marks a scene whose map is not made yet: the checker
// warns about its missing file instead of failing. Drop the mark once the
// map exists (the checker reminds you).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/scene/report.h"

namespace canopy {
class PhysicsWorld;
}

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
    // Layer name -> the only layers its solid colliders meet.
    std::vector<std::pair<std::string, std::vector<std::string>>> layerCollisions;

    const SceneEntry* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // Reads and checks the list; problems become findings on the list file.
    static std::optional<SceneList> read(const AssetCache& assets, Report& report);
    // Names the world's layers and sets which of them meet; returns each
    // problem as a text.
    std::vector<std::string> installLayers(PhysicsWorld& world) const;
};

}  // namespace canopy::scene

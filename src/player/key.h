#pragma once
// A key is a data asset made by the level designer, one file per kind of
// key, compared by identity: the same file is the same key.
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/render/sprite.h"

namespace canopy::game {

struct Key : Asset {
    int itemID = 0;
    std::string keyName;
    std::string description;
    std::shared_ptr<const Sprite> image;
    std::string message;
};

}  // namespace canopy::game

namespace canopy {
template <>
struct AssetLoader<game::Key> {
    // A JSON file: {"itemID": 1, "keyName": "Axe", "description": "...",
    // "image": "sprites/ui.json#axe", "message": "..."}; every field optional.
    static std::shared_ptr<game::Key> load(const std::filesystem::path& file, AssetCache& cache);
};
}  // namespace canopy

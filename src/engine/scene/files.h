#pragma once
// Reading data files below the assets folder, and the physics layer names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/scene/report.h"

namespace canopy::scene {

using Json = nlohmann::json;

// `path` as seen from `folder` (both relative to the assets folder), made
// plain: "scenes/../tilesets/a.tsj" gives "tilesets/a.tsj". Empty when the
// result would leave the assets folder or the path is absolute.
std::optional<std::string> assetPath(std::string_view folder, std::string_view path);
// The folder part of an asset path ("scenes/Level01.tmj" gives "scenes").
std::string folderOf(std::string_view path);

// Reads and parses a JSON file named relative to the assets folder. A missing,
// oversized or malformed file gives a BadFile finding and nothing.
std::optional<Json> readJson(const AssetCache& assets, const std::string& file, Report& report);


// A short, printable rendering of a JSON value for messages.
std::string shortText(const Json& value);

}  // namespace canopy::scene

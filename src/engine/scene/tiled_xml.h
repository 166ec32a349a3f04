#pragma once
// Tiled's XML formats: TMX maps and TSX tilesets, read into the very shape
// Tiled gives the same map or tileset saved as JSON (.tmj, .tsj). The map
// loader reads only that shape, so every format Tiled saves goes through
// one loader, and the game and the scene checker share it.
//
// What is carried over: the map's and every layer's, object's, tileset's and
// tile's attributes (numbers as numbers, 0/1 flags as booleans), custom
// properties with their types (class values as JSON objects of their
// members), tile data as CSV (an array of ids), Base64 (the text, with its
// "encoding" and "compression" on the layer, as JSON maps keep them) or the
// old one-element-per-tile form, infinite maps' chunks, nested groups, point
// and ellipse objects. Polygons, text and wang sets are not used by the game
// and are left out.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/scene/files.h"
#include "engine/scene/report.h"

namespace canopy::scene {

// True for the file names Tiled gives its XML formats (.tmx, .tsx).
bool isTiledXml(std::string_view file);

// Converts TMX or TSX text; `file` names it in findings, which give the line
// and column of the problem. Nothing when the text is not a map or tileset,
// or nests elements deeper than kJsonDepthLimit (as JSON files may not).
std::optional<Json> tiledXmlToJson(std::string_view text, const std::string& file, Report& report);

// Reads a Tiled map or tileset below the assets folder, in any format Tiled
// saves: .tmx and .tsx as XML, anything else as JSON.
std::optional<Json> readTiledFile(const AssetCache& assets, const std::string& file, Report& report);

}  // namespace canopy::scene

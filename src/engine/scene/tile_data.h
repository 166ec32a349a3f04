#pragma once
// The cells of a Tiled tile layer, however Tiled stored them: a CSV array,
// Base64 (little-endian 32-bit ids), plain or compressed with zlib, gzip or
// zstd, or the chunks of an infinite map, whose bounding box becomes the grid.
// Compressed data must unpack to exactly the cells the layer needs.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace canopy::scene {

struct TileGrid {
    int left = 0, top = 0;     // the grid's top-left cell in the map's cells
    int width = 0, height = 0;
    std::vector<std::uint32_t> cells;  // row-major, row 0 at the top
};

// False with `why` when the data is missing, damaged or does not fit the size.
bool readTileGrid(const nlohmann::json& layer, TileGrid& out, std::string& why);

}  // namespace canopy::scene

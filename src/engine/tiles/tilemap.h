#pragma once
// Tile maps as data: a grid of tile ids from one or more tilesets. The
// drawing and physics modules read the same component (a renderer draws it,
// a collider makes solid ground of it).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace canopy {

// A tileset as the level editor saves it (.tsj): one image cut into cells,
// with per-tile properties ("solid", "oneWay" and any others).
struct Tileset : Asset {
    std::string name;
    std::string imagePath;   // relative to the assets folder
    int tileWidth = 16, tileHeight = 16;
    int imageWidth = 0, imageHeight = 0;
    int columns = 0, tileCount = 0, margin = 0, spacing = 0;
    struct TileProps {
        bool solid = false;
        bool oneWay = false;
        std::string type;
    };
    std::vector<TileProps> tiles;  // indexed by local tile id

    // Pixel rectangle of a local tile id in the image.
    void sourceRect(int localId, int& x, int& y, int& w, int& h) const;
    const TileProps& props(int localId) const;
};

template <>
struct AssetLoader<Tileset> {
    static std::shared_ptr<Tileset> load(const std::filesystem::path& file, AssetCache& cache);
};

// Parses a tileset from JSON text; `file` names it in errors and `imageBase`
// is the folder (relative to the assets root) its image path is relative to.
std::shared_ptr<Tileset> parseTileset(const std::string& text, const std::string& file, const std::string& imageBase);

class Tilemap : public Component {
public:
    struct TilesetRef {
        int firstGid = 1;
        std::shared_ptr<const Tileset> tileset;
    };
    // Flip bits the level editor stores in the high bits of a tile id.
    static constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
    static constexpr std::uint32_t kGidMask = 0x1FFFFFFFu;

    int width = 0, height = 0;          // in cells
    float cellWidth = 1, cellHeight = 1;  // world units per cell
    std::vector<TilesetRef> tilesets;    // sorted by firstGid

    // Row-major, row 0 at the top; 0 is an empty cell. The object's position
    // is the top-left corner of cell (0, 0); rows go down in the world.
    const std::vector<std::uint32_t>& cells() const { return cells_; }
    // Puts `gid` in one cell of the map's width and height (the cells grow
    // to that size first when fewer); false, and nothing written, outside it.
    bool setCell(int col, int row, std::uint32_t gid);
    // Replaces every cell.
    void setCells(std::vector<std::uint32_t> cells);
    // Moves on with every write to the cells, so that what is made from them
    // (the ground's shapes) needs to look at them again only when it moved.
    std::uint64_t cellsVersion() const { return cellsVersion_; }

    std::uint32_t gid(int col, int row) const;
    bool empty(int col, int row) const { return (gid(col, row) & kGidMask) == 0; }
    // The tileset and local id of a cell's tile, if any.
    struct Resolved {
        const Tileset* tileset = nullptr;
        int localId = -1;
        std::uint32_t flags = 0;
    };
    Resolved resolve(std::uint32_t gid) const;
    Resolved at(int col, int row) const { return resolve(gid(col, row)); }
    bool solid(int col, int row) const;
    bool oneWay(int col, int row) const;

    // World-space lower-left corner of a cell, relative to the object.
    Vec2 cellOrigin(int col, int row) const { return {col * cellWidth, -(row + 1) * cellHeight}; }

private:
    std::vector<std::uint32_t> cells_;
    std::uint64_t cellsVersion_ = 0;
};

}  // namespace canopy

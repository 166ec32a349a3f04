/*
 * Reads tilesets from JSON and answers what lies in each cell of a tile map. A cell holds one
 * number that combines flip bits with a tile id counted across all the map's tilesets; resolve
 * splits it and finds the owning tileset and the local id there, which index the tile's
 * properties. solid and oneWay are built on that path and treat whatever does not resolve as
 * empty. Writes to the cells go through setCell and setCells, which move the version that users of
 * the cells compare.
 */
#include "engine/tiles/tilemap.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/json.h"
#include "engine/core/reflection.h"
#include "engine/platform/json_file.h"

namespace canopy {

// Ids run left to right, then down. With 8 columns, 16 pixel tiles, margin 1 and spacing 2, id 10
// is column 2, row 1, so x = 1 + 2 * 18 = 37 and y = 1 + 1 * 18 = 19. A column count of 0 is
// raised to 1 to avoid dividing by zero.
void Tileset::sourceRect(int localId, int& x, int& y, int& w, int& h) const {
    const int cols = std::max(columns, 1);
    x = margin + (localId % cols) * (tileWidth + spacing);
    y = margin + (localId / cols) * (tileHeight + spacing);
    w = tileWidth;
    h = tileHeight;
}

// An id outside the list gets a shared set of defaults (not solid, not one-way), so callers need
// no range check.
const Tileset::TileProps& Tileset::props(int localId) const {
    static const TileProps none;
    return localId >= 0 && localId < static_cast<int>(tiles.size()) ? tiles[static_cast<size_t>(localId)] : none;
}

std::shared_ptr<Tileset> parseTileset(const std::string& text, const std::string& file, const std::string& imageBase) {
    auto fail = [&](const std::string& why) -> void { throw AssetError(file + ": " + why); };
    std::string error;
    std::optional<nlohmann::json> parsed = parseJson(text, error);
    if (!parsed) fail(error);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) fail("a tileset must be a JSON object");
    auto ts = std::make_shared<Tileset>();
    // An absent field keeps the member's default. The value is compared as long long before
    // narrowing to int, and the upper limit of 1048576 also bounds the tile list sized from
    // "tilecount" below.
    auto intField = [&](const char* name, int& out, int min) {
        if (!j.contains(name)) return;
        if (!j[name].is_number_integer() || j[name].get<long long>() < min || j[name].get<long long>() > 1 << 20)
            fail(std::string("\"") + name + "\" must be a whole number of at least " + std::to_string(min));
        out = j[name].get<int>();
    };
    intField("tilewidth", ts->tileWidth, 1);
    intField("tileheight", ts->tileHeight, 1);
    intField("imagewidth", ts->imageWidth, 0);
    intField("imageheight", ts->imageHeight, 0);
    intField("columns", ts->columns, 0);
    intField("tilecount", ts->tileCount, 0);
    intField("margin", ts->margin, 0);
    intField("spacing", ts->spacing, 0);
    if (j.contains("name") && j["name"].is_string()) ts->name = j["name"].get<std::string>();
    if (!j.contains("image") || !j["image"].is_string()) fail("the tileset has no \"image\"");
    const std::string image = j["image"].get<std::string>();
    if (image.empty() || image.front() == '/' || image.find("..") != std::string::npos)
        fail("the image path \"" + image + "\" must stay inside the assets folder");
    // The image path is relative to the tileset's folder: "ground.png" with base "tiles" becomes
    // "tiles/ground.png".
    ts->imagePath = imageBase.empty() ? image : imageBase + "/" + image;
    // Sized before the tiles are read, because "tiles" may list only some ids; those left out keep
    // default properties. The id check below relies on this size.
    ts->tiles.resize(static_cast<size_t>(ts->tileCount));
    if (j.contains("tiles")) {
        if (!j["tiles"].is_array()) fail("\"tiles\" must be an array");
        for (auto& t : j["tiles"]) {
            if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer()) fail("a tile needs an \"id\"");
            const int id = t["id"].get<int>();
            if (id < 0 || id >= ts->tileCount) fail("tile id " + std::to_string(id) + " is outside the tileset");
            auto& props = ts->tiles[static_cast<size_t>(id)];
            // "class" is looked at second, so it wins when a tile has both.
            for (const char* typeKey : {"type", "class"})
                if (t.contains(typeKey) && t[typeKey].is_string()) props.type = t[typeKey].get<std::string>();
            if (!t.contains("properties")) continue;
            if (!t["properties"].is_array()) fail("tile properties must be an array");
            for (auto& p : t["properties"]) {
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) continue;
                const std::string name = p["name"].get<std::string>();
                // Only a JSON true counts; a missing value, 1 or "true" gives false.
                const bool on = p.contains("value") && p["value"].is_boolean() && p["value"].get<bool>();
                if (name == "solid") props.solid = on;
                else if (name == "oneWay") props.oneWay = on;
            }
        }
    }
    return ts;
}

std::shared_ptr<Tileset> AssetLoader<Tileset>::load(const std::filesystem::path& file, AssetCache& cache) {
    const std::string text = platform::readTextAsset(file, file.string(), 16u << 20);
    // A file directly in the assets folder gives ".", which is turned into an empty base so that
    // image paths get no "./" in front.
    const std::filesystem::path rel = std::filesystem::relative(file.parent_path(), cache.root());
    return parseTileset(text, file.string(), rel == "." ? std::string() : rel.generic_string());
}

std::uint32_t Tilemap::gid(int col, int row) const {
    if (col < 0 || row < 0 || col >= width || row >= height) return 0;
    const size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col);
    // There may be fewer cells than width * height, since setCells does not check the count; the
    // absent ones read as empty.
    return i < cells_.size() ? cells_[i] : 0;
}

bool Tilemap::setCell(int col, int row, std::uint32_t g) {
    if (col < 0 || row < 0 || col >= width || row >= height) return false;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (cells_.size() < size) cells_.resize(size, 0);
    cells_[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)] = g;
    // Moves even when the same id is written again, so a changed version means a write and not
    // necessarily a different map.
    ++cellsVersion_;
    return true;
}

void Tilemap::setCells(std::vector<std::uint32_t> cells) {
    cells_ = std::move(cells);
    ++cellsVersion_;
}

// With tilesets starting at 1 and 65, id 70 belongs to the second as local id 5. The flip flags
// are filled in even when no tile is found, so test `tileset` and not `flags`. The returned
// pointer does not own the tileset; the map's reference keeps it alive.
Tilemap::Resolved Tilemap::resolve(std::uint32_t g) const {
    Resolved r;
    r.flags = g & ~kGidMask;
    const std::uint32_t id = g & kGidMask;
    if (id == 0) return r;
    // Searching from the back finds the largest firstGid not above the id, which depends on the
    // list being sorted. The search stops there: an id past that tileset's count stays unresolved
    // and is not tried against earlier ones.
    for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it) {
        if (static_cast<std::uint32_t>(it->firstGid) <= id && it->tileset) {
            const int local = static_cast<int>(id) - it->firstGid;
            if (local < it->tileset->tileCount) {
                r.tileset = it->tileset.get();
                r.localId = local;
            }
            break;
        }
    }
    return r;
}

bool Tilemap::solid(int col, int row) const {
    const Resolved r = at(col, row);
    return r.tileset && r.tileset->props(r.localId).solid;
}

bool Tilemap::oneWay(int col, int row) const {
    const Resolved r = at(col, row);
    return r.tileset && r.tileset->props(r.localId).oneWay;
}

CANOPY_REFLECT(Tilemap) {
    t.field("width", &Tilemap::width).field("height", &Tilemap::height);
    t.field("cellWidth", &Tilemap::cellWidth).field("cellHeight", &Tilemap::cellHeight);
}

}  // namespace canopy

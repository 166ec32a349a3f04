#pragma once
// Tile layers baked into pictures of 16 x 16 cells, made once on the CPU
// and copied whole: a screen of tiles costs a few copies, not one per cell.
// A chunk is baked anew when its cells change (its cells and the map's
// tilesets are compared by a checksum each time it is drawn), and given
// back when it has not been drawn for a while.
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/render/textures.h"

namespace canopy {

class Tilemap;

class TileChunks {
public:
    static constexpr int kCells = 16;

    explicit TileChunks(Textures& textures) : textures_(textures) {}
    ~TileChunks();
    TileChunks(const TileChunks&) = delete;
    TileChunks& operator=(const TileChunks&) = delete;

    // The picture of chunk (cx, cy): cells [cx * 16, cx * 16 + 16) x [cy * 16, ...).
    // nullptr when it cannot be baked (its tiles differ in size, or an image
    // cannot be read): draw those cells one by one. An empty TextureRef when
    // the chunk has no tile.
    const TextureRef* chunk(const Tilemap& map, int cx, int cy);

    void endFrame();

private:
    struct Entry {
        std::uint64_t checksum = 0;
        TextureRef ref;
        bool bakeable = true;
        std::uint64_t lastUsed = 0;
    };
    bool bake(const Tilemap& map, int cx, int cy, Entry& entry);

    Textures& textures_;
    std::map<std::tuple<const Tilemap*, int, int>, Entry> chunks_;
    std::uint64_t frame_ = 0;
};

}  // namespace canopy

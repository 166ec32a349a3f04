/*
 * Bakes square blocks of a tile map into single textures, so a block can be drawn with one copy
 * instead of one per tile. A request finds the block's entry, hashes the map data behind it and
 * bakes again only if the hash has changed. Baking composes the tiles on a CPU surface and uploads
 * the result. The frame counter stamps each request, and the end-of-frame call uses it to release
 * blocks that have gone unused.
 */
#include "engine/render/tile_chunks.h"

#include <SDL.h>

#include <algorithm>

#include "engine/tiles/tilemap.h"

namespace canopy {

namespace {
// Chunks not drawn for this many frames give their picture back.
constexpr std::uint64_t kKeepFrames = 300;

std::uint64_t checksumOf(const Tilemap& map, int cx, int cy) {
    // FNV-1a over the chunk's cells and the tilesets they point into.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
    };
    // The whole tileset list goes into each chunk's sum, so replacing a tileset or moving its
    // first id rebakes chunks whose cell numbers stayed the same.
    for (const auto& ref : map.tilesets) mix(reinterpret_cast<std::uintptr_t>(ref.tileset.get()) ^ static_cast<std::uint64_t>(ref.firstGid));
    const int c1 = std::min(map.width, (cx + 1) * TileChunks::kCells), r1 = std::min(map.height, (cy + 1) * TileChunks::kCells);
    for (int row = cy * TileChunks::kCells; row < r1; ++row)
        for (int col = cx * TileChunks::kCells; col < c1; ++col) mix(map.gid(col, row));
    return h;
}

// Copies a tile into `out` at (dx, dy), undoing the level editor's flips as
// the drawing of single tiles does: vertical, then horizontal, then the diagonal.
void copyFlipped(const SDL_Surface* src, int sx, int sy, int tw, int th, std::uint32_t flags, SDL_Surface* out, int dx, int dy) {
    for (int y = 0; y < th; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (dy + y) * out->pitch) + dx;
        for (int x = 0; x < tw; ++x) {
            // Samples at pixel centres so that mirroring lands on whole pixels: with tw 16 and x
            // 0, u is 0.03125, flipped 0.96875, which picks source column 15.
            float u = (x + 0.5f) / tw, v = (y + 0.5f) / th;
            if (flags & Tilemap::kFlipV) v = 1 - v;
            if (flags & Tilemap::kFlipH) u = 1 - u;
            if (flags & Tilemap::kFlipD) std::swap(u, v);
            const int px = sx + std::clamp(static_cast<int>(u * tw), 0, tw - 1);
            const int py = sy + std::clamp(static_cast<int>(v * th), 0, th - 1);
            row[x] = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + py * src->pitch)[px];
        }
    }
}
}  // namespace

TileChunks::~TileChunks() {
    for (auto& [key, e] : chunks_)
        if (e.ref.texture) SDL_DestroyTexture(e.ref.texture);
}

const TextureRef* TileChunks::chunk(const Tilemap& map, int cx, int cy) {
    Entry& e = chunks_[{&map, cx, cy}];
    e.lastUsed = frame_;
    const std::uint64_t sum = checksumOf(map, cx, cy);
    if (sum != e.checksum) {
        if (e.ref.texture) SDL_DestroyTexture(e.ref.texture);
        // Clears the destroyed pointer; if the bake then fails, later cleanup would otherwise
        // destroy it a second time.
        e.ref = {};
        // Stored before the result is known, so a failed bake is remembered too and not retried
        // every frame until the map data changes.
        e.checksum = sum;
        e.bakeable = bake(map, cx, cy, e);
    }
    // Null means the chunk cannot be baked; a ref without a texture means it has no tiles.
    return e.bakeable ? &e.ref : nullptr;
}

bool TileChunks::bake(const Tilemap& map, int cx, int cy, Entry& e) {
    const int c0 = cx * kCells, r0 = cy * kCells;
    const int c1 = std::min(map.width, c0 + kCells), r1 = std::min(map.height, r0 + kCells);
    int tw = 0, th = 0;
    // The first pass only settles one common tile size, since the picture is a uniform grid; a
    // chunk with mixed sizes is refused before anything is allocated.
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            const Tilemap::Resolved t = map.at(col, row);
            if (!t.tileset || t.localId < 0) continue;
            int sx, sy, w, h;
            t.tileset->sourceRect(t.localId, sx, sy, w, h);
            if (tw == 0) tw = w, th = h;
            if (w != tw || h != th || w <= 0 || h <= 0) return false;
        }
    if (tw == 0) return true;  // no tile: nothing to draw
    // Full size even at the map's edge; cells beyond it stay transparent.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kCells * tw, kCells * th, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return false;
    SDL_FillRect(out, nullptr, 0);
    bool ok = true;
    for (int row = r0; row < r1 && ok; ++row)
        for (int col = c0; col < c1 && ok; ++col) {
            const Tilemap::Resolved t = map.at(col, row);
            if (!t.tileset || t.localId < 0) continue;
            SDL_Surface* src = textures_.imageSurface(t.tileset->imagePath);
            int sx, sy, w, h;
            t.tileset->sourceRect(t.localId, sx, sy, w, h);
            if (!src || sx < 0 || sy < 0 || sx + w > src->w || sy + h > src->h) {
                ok = false;
                break;
            }
            const int dx = (col - c0) * tw, dy = (row - r0) * th;
            if (t.flags & (Tilemap::kFlipH | Tilemap::kFlipV | Tilemap::kFlipD)) {
                copyFlipped(src, sx, sy, w, h, t.flags, out, dx, dy);
            } else {
                SDL_Rect from{sx, sy, w, h}, to{dx, dy, w, h};
                SDL_BlitSurface(src, &from, out, &to);
            }
        }
    if (ok) {
        e.ref.texture = SDL_CreateTextureFromSurface(textures_.renderer(), out);
        e.ref.w = out->w, e.ref.h = out->h;
        e.ref.opaque = surfaceIsOpaque(out);
        e.ref.rows = RowBands::of(out);
        if (e.ref.texture) {
            SDL_SetTextureScaleMode(e.ref.texture, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(e.ref.texture, e.ref.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        ok = e.ref.texture != nullptr;
    }
    SDL_FreeSurface(out);
    return ok;
}

void TileChunks::endFrame() {
    // Counts first, so a chunk drawn in frame 0 survives until the counter reaches 301.
    ++frame_;
    dropUnused(chunks_, frame_, kKeepFrames);
}

}  // namespace canopy

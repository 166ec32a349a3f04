// How a tile map draws itself: only the cells under the view, each cut from
// its tileset with the level editor's flips.
#include <cmath>

#include "engine/render/components.h"
#include "engine/render/textures.h"
#include "engine/render/tile_chunks.h"
#include "engine/tiles/tilemap.h"

namespace canopy {

namespace {
// The offset is added after the transform, in world space, so the object's rotation and scale do
// not affect it.
Vec2 transformed(const Affine& a, Vec2 p, Vec2 offset) { return a.apply(Vec3{p, 0}).xy() + offset; }

// A map with a zero or negative size counts as no map at all; draw() divides by the cell size and
// relies on this.
const Tilemap* drawableMap(const GameObject& obj) {
    const Tilemap* map = obj.getComponent<Tilemap>();
    if (!map || map->width <= 0 || map->height <= 0 || map->cellWidth <= 0 || map->cellHeight <= 0) return nullptr;
    return map;
}
}  // namespace

// When there is nothing to draw, false is returned and box is left as it was.
bool TilemapRenderer::bounds(WorldBox& box) const {
    const Tilemap* map = drawableMap(gameObject());
    if (!map) return false;
    const Affine& m = transform().localToWorld();
    const float w = map->width * map->cellWidth, h = map->height * map->cellHeight;
    // The map hangs down from its origin, x from 0 to w and y from 0 to -h. All four corners are
    // taken because under a rotation any of them can be the extreme one.
    box.lo = box.hi = transformed(m, {0, 0}, {});
    for (Vec2 corner : {Vec2{w, 0}, Vec2{w, -h}, Vec2{0, -h}}) {
        const Vec2 p = transformed(m, corner, {});
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y)};
    }
    return true;
}

void TilemapRenderer::draw(const DrawContext& ctx, Vec2 offset) const {
    const Tilemap* map = drawableMap(gameObject());
    if (!map) return;
    const Affine& m = transform().localToWorld();
    // Only the cells under the view: the view's corners in the map's own space.
    const Affine inv = m.inverse();
    // The range starts inside out, so the first corner sets both ends.
    float lx0 = 1e30f, lx1 = -1e30f, ly0 = 1e30f, ly1 = -1e30f;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{ctx.width, 0}, Vec2{ctx.width, ctx.height}, Vec2{0, ctx.height}}) {
        // The offset comes off before the inverse, mirroring transformed(), which adds it last.
        const Vec2 l = inv.apply(Vec3{ctx.toWorld(corner) - offset, 0}).xy();
        lx0 = std::min(lx0, l.x), lx1 = std::max(lx1, l.x), ly0 = std::min(ly0, l.y), ly1 = std::max(ly1, l.y);
    }
    const int c0 = std::max(0, static_cast<int>(std::floor(lx0 / map->cellWidth)));
    const int c1 = std::min(map->width - 1, static_cast<int>(std::floor(lx1 / map->cellWidth)));
    // Rows count downwards while y grows upwards, so the top of the view gives the first row: with
    // cells 1 high, ly1 = -2.5 and ly0 = -6.2 give rows 2 to 6.
    const int r0 = std::max(0, static_cast<int>(std::floor(-ly1 / map->cellHeight)));
    const int r1 = std::min(map->height - 1, static_cast<int>(std::floor(-ly0 / map->cellHeight)));
    auto drawCells = [&](int ca, int cb, int ra, int rb) {
        for (int row = ra; row <= rb; ++row) {
            for (int col = ca; col <= cb; ++col) {
                const Tilemap::Resolved t = map->at(col, row);
                if (!t.tileset || t.localId < 0) continue;
                TextureRef tex = ctx.textures.image(t.tileset->imagePath);
                if (!tex) continue;
                int sx = 0, sy = 0, tw = 0, th = 0;
                t.tileset->sourceRect(t.localId, sx, sy, tw, th);
                // Each edge is computed from a whole column or row number, so neighbouring cells
                // get exactly the same value for the edge they share.
                const float ax = col * map->cellWidth, bx = (col + 1) * map->cellWidth;
                const float ay = -row * map->cellHeight, by = -(row + 1) * map->cellHeight;
                const Vec2 q[4] = {ctx.toScreen(transformed(m, {ax, ay}, offset)), ctx.toScreen(transformed(m, {bx, ay}, offset)),
                                   ctx.toScreen(transformed(m, {bx, by}, offset)), ctx.toScreen(transformed(m, {ax, by}, offset))};
                const float u0 = static_cast<float>(sx) / tex.w, u1 = static_cast<float>(sx + tw) / tex.w;
                const float v0 = static_cast<float>(sy) / tex.h, v1 = static_cast<float>(sy + th) / tex.h;
                // Flips as the level editor stores them: undo vertical, then horizontal, then the diagonal.
                Vec2 uv[4];
                const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int i = 0; i < 4; ++i) {
                    Vec2 p = unit[i];
                    // The order matters once the diagonal is involved: with H and D set, corner
                    // (0, 0) becomes (1, 0) and then (0, 1), whereas swapping first would give (1,
                    // 0).
                    if (t.flags & Tilemap::kFlipV) p.y = 1 - p.y;
                    if (t.flags & Tilemap::kFlipH) p.x = 1 - p.x;
                    if (t.flags & Tilemap::kFlipD) std::swap(p.x, p.y);
                    uv[i] = {u0 + p.x * (u1 - u0), v0 + p.y * (v1 - v0)};
                }
                ctx.quad(tex, q, uv, color);
            }
        }
    };
    if (!ctx.chunks) {
        drawCells(c0, c1, r0, r1);
        return;
    }
    // Whole chunks, baked once; a chunk that cannot be baked goes cell by cell.
    constexpr int K = TileChunks::kCells;
    // Columns 5 to 40 touch chunks 0 to 2. Division rounds towards zero, so an empty range such as
    // 0 to -3 still visits chunk 0; drawCells then loops over nothing.
    for (int cy = r0 / K; cy <= r1 / K; ++cy) {
        for (int cx = c0 / K; cx <= c1 / K; ++cx) {
            const TextureRef* chunk = ctx.chunks->chunk(*map, cx, cy);
            if (!chunk) {
                // The chunk's cells are clipped to the view: for columns 5 to 40, chunk 2 draws 32
                // to 40.
                drawCells(std::max(c0, cx * K), std::min(c1, cx * K + K - 1), std::max(r0, cy * K), std::min(r1, cy * K + K - 1));
                continue;
            }
            if (!*chunk) continue;
            const float ax = cx * K * map->cellWidth, bx = (cx + 1) * K * map->cellWidth;
            const float ay = -cy * K * map->cellHeight, by = -(cy + 1) * K * map->cellHeight;
            const Vec2 q[4] = {ctx.toScreen(transformed(m, {ax, ay}, offset)), ctx.toScreen(transformed(m, {bx, ay}, offset)),
                               ctx.toScreen(transformed(m, {bx, by}, offset)), ctx.toScreen(transformed(m, {ax, by}, offset))};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // On a rotated map the cell range is a box around the tilted view, so its corner
            // chunks can lie off the screen.
            if (!ctx.culled(q)) ctx.quad(*chunk, q, uv, color);
        }
    }
}

}  // namespace canopy

#include "engine/physics/tilemap_collider.h"

#include "engine/core/reflection.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/tile_outline.h"
#include "engine/tiles/tilemap.h"

namespace canopy {

TilemapCollider::Snapshot TilemapCollider::snapshot() const {
    Snapshot s;
    s.allTiles = allTiles;
    s.oneWay = oneWay;
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    if (!map) return s;
    s.present = true;
    s.width = map->width;
    s.height = map->height;
    s.cellWidth = map->cellWidth;
    s.cellHeight = map->cellHeight;
    s.cells = map->cells();
    for (auto& ref : map->tilesets) s.tilesets.push_back(ref.tileset.get());
    return s;
}

bool TilemapCollider::shapeUnchanged() const {
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    if (!map) return !built_.present;
    if (!built_.present || built_.allTiles != allTiles || built_.oneWay != oneWay || built_.width != map->width ||
        built_.height != map->height || built_.cellWidth != map->cellWidth || built_.cellHeight != map->cellHeight ||
        built_.tilesets.size() != map->tilesets.size())
        return false;
    for (size_t i = 0; i < map->tilesets.size(); ++i)
        if (built_.tilesets[i] != map->tilesets[i].tileset.get()) return false;
    // The cells are compared only after a write to them (or another map on
    // the object): a write of what was there already builds nothing.
    const std::uint32_t components = gameObject().componentsVersion();
    if (map == seenMap_ && map->cellsVersion() == seenCells_ && components == seenComponents_) return true;
    if (built_.cells != map->cells()) return false;
    seenMap_ = map;
    seenCells_ = map->cellsVersion();
    seenComponents_ = components;
    return true;
}

void TilemapCollider::keepBuiltShape() {
    built_ = snapshot();
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    seenMap_ = map;
    seenCells_ = map ? map->cellsVersion() : 0;
    seenComponents_ = gameObject().componentsVersion();
}

std::string TilemapCollider::buildShapes(const Placement& place, ShapeBuilder& out) {
    usesQueryRects_ = true;
    queryRects_.clear();
    const Tilemap* map = gameObject().getComponent<Tilemap>();
    if (!map) return "there is no Tilemap on the same object";
    if (!(map->cellWidth > 0 && map->cellHeight > 0))
        return "the map's cells must be above zero in size, they are " + std::to_string(map->cellWidth) + " by " +
               std::to_string(map->cellHeight);
    if (map->width < 0 || map->height < 0) return "the map's width and height must not be negative";

    TileCellGrid grid;
    grid.width = map->width;
    grid.height = map->height;
    grid.kinds.assign(static_cast<size_t>(grid.width) * static_cast<size_t>(grid.height), TileCellGrid::Empty);
    for (int r = 0; r < grid.height; ++r)
        for (int c = 0; c < grid.width; ++c) {
            if (map->empty(c, r)) continue;
            const Tilemap::Resolved t = map->at(c, r);
            const auto* props = t.tileset ? &t.tileset->props(t.localId) : nullptr;
            TileCellGrid::Kind kind = TileCellGrid::Empty;
            if (oneWay || (props && props->oneWay)) kind = TileCellGrid::OneWay;
            else if (allTiles || (props && props->solid)) kind = TileCellGrid::Solid;
            grid.kinds[static_cast<size_t>(r) * static_cast<size_t>(grid.width) + static_cast<size_t>(c)] = kind;
        }
    const TileGeometry& geo = PhysicsWorld::of(engine()).impl().outlineOf(grid);
    const float cw = map->cellWidth, ch = map->cellHeight;
    auto at = [&](int i, int j) { return place.apply(offset + Vec2{static_cast<float>(i) * cw, -static_cast<float>(j) * ch}); };
    // A mirrored map turns outlines inside out: walk them the other way.
    const bool mirrored = place.det() < 0;

    for (const TileGeometry::Rect& r : geo.rects) {
        QueryRect q;
        q.corners[0] = at(r.col, r.row + r.h);
        q.corners[1] = at(r.col + r.w, r.row + r.h);
        q.corners[2] = at(r.col + r.w, r.row);
        q.corners[3] = at(r.col, r.row);
        queryRects_.push_back(q);
    }
    if (isTrigger) {
        // A trigger covers the tiles' area, not just their outline.
        for (const QueryRect& q : queryRects_)
            if (std::string e = out.polygon({q.corners[0], q.corners[1], q.corners[2], q.corners[3]}); !e.empty())
                return e;
        return {};
    }
    for (const auto& loop : geo.loops) {
        std::vector<Vec2> pts;
        pts.reserve(loop.size());
        for (const GridPoint& p : loop) pts.push_back(at(p.i, p.j));
        if (mirrored) std::reverse(pts.begin(), pts.end());
        if (std::string e = out.loop(pts); !e.empty()) return e;
    }
    for (const TileGeometry::Cell& cell : geo.boxes) {
        const std::vector<Vec2> corners{at(cell.col, cell.row + 1), at(cell.col + 1, cell.row + 1), at(cell.col + 1, cell.row),
                                        at(cell.col, cell.row)};
        if (std::string e = out.tileBox(corners); !e.empty()) return e;
    }
    for (const TileGeometry::Top& top : geo.tops) {
        // Walked right to left, so the solid side (left) is below the edge.
        std::vector<Vec2> pts{at(top.i1, top.j), at(top.i0, top.j)};
        Vec2 before = at(top.i1 + 1, top.j), after = at(top.i0 - 1, top.j);
        if (mirrored) {
            std::swap(pts[0], pts[1]);
            std::swap(before, after);
        }
        if (std::string e = out.chain(pts, before, after); !e.empty()) return e;
    }
    return {};
}

CANOPY_REFLECT(TilemapCollider) {
    t.base<Collider>().field("allTiles", &TilemapCollider::allTiles).field("oneWay", &TilemapCollider::oneWay);
}

}  // namespace canopy

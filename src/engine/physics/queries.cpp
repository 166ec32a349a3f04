// Overlap and line queries. Box2D's own AABB query sees fat bounding boxes
// and ignores layers, so each candidate is filtered by layer and confirmed
// with an exact overlap test. Tile maps answer with their cells, so that a
// probe buried in solid ground finds it.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/physics_internal.h"

namespace canopy {

namespace {

bool eligible(const Collider* c, LayerMask mask, bool triggers) {
    return c && c->simulated() && mask.contains(PhysicsWorldAccess::layer(*c)) && (triggers || !c->isTrigger);
}

// Up to this many colliders on a query's layers are tested one by one.
constexpr std::size_t kTestedOneByOne = 48;

struct BySerial {
    bool operator()(const Collider* x, const Collider* y) const { return x->serial() < y->serial(); }
};

// The buckets of a tile map's cell index a box reaches into, clamped to
// the grid; empty (x0 > x1) when it lies outside or is not a finite box.
struct BucketRange {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};
BucketRange bucketsOf(const PhysicsWorld::Impl::CellIndex& index, const b2AABB& box) {
    BucketRange r;
    if (index.cols == 1 && index.rows == 1) return {0, 0, 0, 0};
    const float inv = 1.0f / index.bucket;
    const float x0 = (box.lowerBound.x - index.origin.x) * inv, x1 = (box.upperBound.x - index.origin.x) * inv;
    const float y0 = (box.lowerBound.y - index.origin.y) * inv, y1 = (box.upperBound.y - index.origin.y) * inv;
    if (!(x1 >= 0 && y1 >= 0 && x0 < static_cast<float>(index.cols) && y0 < static_cast<float>(index.rows)))
        return r;  // outside, or not a number
    r.x0 = std::max(0, static_cast<int>(x0));
    r.y0 = std::max(0, static_cast<int>(y0));
    r.x1 = std::min(index.cols - 1, static_cast<int>(x1));
    r.y1 = std::min(index.rows - 1, static_cast<int>(y1));
    return r;
}

// Calls `visit(i)` for the rectangles listed in the buckets a box (in the
// body's space) reaches into, until it returns false; a rectangle spanning
// several buckets may come more than once.
template <class Visit>
void forEachNear(const PhysicsWorld::Impl::CellIndex& index, const b2AABB& box, Visit&& visit) {
    if (index.start.empty()) return;
    const BucketRange r = bucketsOf(index, box);
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(index.cols) + static_cast<std::size_t>(x);
            for (std::uint32_t n = index.start[k]; n < index.start[k + 1]; ++n)
                if (!visit(index.rects[n])) return;
        }
}

// Colliders other than tile maps; false once `found` has had enough.
template <class Found>
bool overlappingOthers(const PhysicsWorld::Impl& impl, const b2Shape& shape, const b2Transform& xf, const b2AABB& box,
                       LayerMask mask, bool triggers, Found& found) {
    // Colliders other than tile maps: the few on the asked layers are
    // tested one by one (their shapes' boxes, kept up to date by Box2D,
    // widened a little so that no shape the exact test accepts is left
    // out); many are found through the broad phase, which holds every
    // shape in a box widened by a margin.
    const auto& layers = impl.ordinaryByLayer();
    std::size_t ordinary = 0;
    for (int l = 0; l < LayerTable::kCount; ++l)
        if (mask.contains(l)) ordinary += layers.byLayer[l].size();
    if (ordinary > 0 && ordinary <= kTestedOneByOne) {
        b2AABB near = box;
        near.lowerBound -= b2Vec2(b2_linearSlop, b2_linearSlop);
        near.upperBound += b2Vec2(b2_linearSlop, b2_linearSlop);
        for (int l = 0; l < LayerTable::kCount; ++l) {
            if (!mask.contains(l)) continue;
            for (Collider* c : layers.byLayer[l]) {
                if (!eligible(c, mask, triggers)) continue;
                const b2Body* body = PhysicsWorldAccess::body(*c);
                if (!body || !body->IsEnabled()) continue;  // no shapes in the world
                bool hit = false;
                for (const b2Fixture* f : PhysicsWorldAccess::fixtures(*c)) {
                    for (int32 k = 0; k < f->GetShape()->GetChildCount() && !hit; ++k)
                        hit = b2TestOverlap(f->GetAABB(k), near) &&
                              b2TestOverlap(&shape, 0, f->GetShape(), k, xf, body->GetTransform());
                    if (hit) break;
                }
                if (hit && !found.add(c)) return false;
            }
        }
    } else if (ordinary > 0) {
        const b2BroadPhase& bp = impl.world.GetContactManager().m_broadPhase;
        struct Query {
            const b2BroadPhase& bp;
            const b2Shape& shape;
            const b2Transform& xf;
            LayerMask mask;
            bool triggers;
            Found& found;
            bool more = true;
            bool QueryCallback(int32 proxyId) {
                auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
                Collider* c = colliderOf(proxy->fixture);
                if (!eligible(c, mask, triggers) || PhysicsWorldAccess::usesQueryRects(*c) || found.has(c)) return true;
                if (b2TestOverlap(&shape, 0, proxy->fixture->GetShape(), proxy->childIndex, xf,
                                  proxy->fixture->GetBody()->GetTransform()))
                    more = found.add(c);
                return more;
            }
        } query{bp, shape, xf, mask, triggers, found};
        bp.Query(&query, box);
        if (!query.more) return false;
    }
    return true;
}

// Tile maps, by their cells; false once `found` has had enough.
template <class Found>
bool overlappingTiles(const PhysicsWorld::Impl& impl, const b2Shape& shape, const b2Transform& xf, const b2AABB& box,
                      LayerMask mask, bool triggers, Found& found) {
    for (const PhysicsWorld::Impl::CellIndex& index : impl.cellIndexes) {
        Collider* c = index.collider;
        if (!eligible(c, mask, triggers)) continue;
        const b2Body* body = PhysicsWorldAccess::body(*c);
        if (!body) continue;
        const b2Transform& bx = body->GetTransform();
        const auto& rects = PhysicsWorldAccess::queryRects(*c);
        const bool turned = bx.q.s != 0.0f || bx.q.c != 1.0f;
        // Whether the shape overlaps cell rectangle i, tested in the world as
        // placed (the rectangle's polygon was made when the index was).
        auto overlapsCell = [&](std::size_t i) {
            if (i >= index.cells.size() || index.cells[i].m_count == 0) return false;
            b2AABB rb;
            if (!turned) {
                // Unturned, the world box is the box in the body's space
                // moved by the body's place: the same numbers as placing
                // each corner and boxing them, as rounding keeps the order.
                rb.lowerBound = index.boxes[i].lowerBound + bx.p;
                rb.upperBound = index.boxes[i].upperBound + bx.p;
            } else {
                const PhysicsWorldAccess::QueryRect& r = rects[i];
                rb.lowerBound = rb.upperBound = b2Mul(bx, toB2(r.corners[0]));
                for (int k = 1; k < 4; ++k) {
                    const b2Vec2 w = b2Mul(bx, toB2(r.corners[k]));
                    rb.lowerBound = b2Min(rb.lowerBound, w);
                    rb.upperBound = b2Max(rb.upperBound, w);
                }
            }
            return b2TestOverlap(rb, box) && b2TestOverlap(&shape, 0, &index.cells[i], 0, xf, bx);
        };
        bool hit = false;
        if (turned) {
            // A turned map: its cells' boxes in the body's space say nothing
            // about the world's, so every cell is looked at.
            for (std::size_t i = 0; i < rects.size() && !hit; ++i) hit = overlapsCell(i);
        } else {
            // The box is widened a little in the body's space, so the
            // buckets give every cell the world-space test above can accept.
            b2AABB local;
            local.lowerBound = box.lowerBound - bx.p - b2Vec2(b2_linearSlop, b2_linearSlop);
            local.upperBound = box.upperBound - bx.p + b2Vec2(b2_linearSlop, b2_linearSlop);
            forEachNear(index, local, [&](std::uint32_t i) {
                hit = overlapsCell(i);
                return !hit;
            });
        }
        if (hit && !found.add(c)) return false;
    }
    return true;
}

// Hands every collider whose shapes overlap `shape` (placed at `xf`) to
// `found`, until it says it has had enough. `found.has(c)` tells whether c
// was handed over already (the broad phase may meet a collider once per
// shape); `found.add(c)` takes it and returns whether to go on.
// `Found::kTilesFirst` looks at tile maps before the other colliders: a
// search that stops at the first finds the ground a probe stands on
// without testing the level's other colliders one by one.
template <class Found>
void overlapping(const PhysicsWorld::Impl& impl, const b2Shape& shape, const b2Transform& xf, LayerMask mask,
                 bool triggers, Found& found) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    if constexpr (Found::kTilesFirst) {
        if (overlappingTiles(impl, shape, xf, box, mask, triggers, found))
            overlappingOthers(impl, shape, xf, box, mask, triggers, found);
    } else {
        if (overlappingOthers(impl, shape, xf, box, mask, triggers, found))
            overlappingTiles(impl, shape, xf, box, mask, triggers, found);
    }
}

// Every collider found, in the order colliders first went live.
struct AllFound {
    static constexpr bool kTilesFirst = false;  // either order: they are sorted
    // A probe meets a handful of colliders: a short list beats a set.
    std::vector<Collider*> list;
    bool has(const Collider* c) const { return std::find(list.begin(), list.end(), c) != list.end(); }
    bool add(Collider* c) {
        list.push_back(c);
        return true;
    }
    std::vector<Collider*> sorted() && {
        std::sort(list.begin(), list.end(), BySerial{});
        return std::move(list);
    }
};

// Whether anything is found: the search stops at the first.
struct AnyFound {
    static constexpr bool kTilesFirst = true;
    bool any = false;
    bool has(const Collider*) const { return false; }
    bool add(Collider*) {
        any = true;
        return false;
    }
};

b2PolygonShape areaShape(Vec2 a, Vec2 b) {
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    // A flat rectangle still probes the line it lies on.
    const Vec2 half{std::max((hi.x - lo.x) * 0.5f, 1e-4f), std::max((hi.y - lo.y) * 0.5f, 1e-4f)};
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, toB2((lo + hi) * 0.5f), 0.0f);
    box.m_radius = 0;  // the exact rectangle, without the skin bodies get
    return box;
}

b2CircleShape circleShape(Vec2 center, float radius) {
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = std::max(radius, 0.0f);
    return circle;
}

template <class Found>
Found search(const PhysicsWorld::Impl& impl, const b2Shape& shape, LayerMask mask, bool triggers) {
    b2Transform xf;
    xf.SetIdentity();
    Found found;
    overlapping(impl, shape, xf, mask, triggers, found);
    return found;
}

}  // namespace

void PhysicsWorld::Impl::indexCells(Collider& c) {
    auto it = std::find_if(cellIndexes.begin(), cellIndexes.end(), [&](const CellIndex& i) { return i.collider == &c; });
    if (it == cellIndexes.end()) it = cellIndexes.insert(cellIndexes.end(), CellIndex{});
    CellIndex& index = *it;
    index = CellIndex{};
    index.collider = &c;
    const auto& rects = PhysicsWorldAccess::queryRects(c);
    // Each rectangle's box, or none for one placed nowhere (a map flattened
    // or moved to a number that is not finite meets nothing).
    std::vector<std::pair<std::uint32_t, b2AABB>> boxes;
    boxes.reserve(rects.size());
    b2AABB all;
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    float smallest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        b2AABB b;
        b.lowerBound = b.upperBound = toB2(rects[i].corners[0]);
        for (const Vec2& p : rects[i].corners) {
            b.lowerBound = b2Min(b.lowerBound, toB2(p));
            b.upperBound = b2Max(b.upperBound, toB2(p));
        }
        if (!std::isfinite(b.lowerBound.x) || !std::isfinite(b.lowerBound.y) || !std::isfinite(b.upperBound.x) ||
            !std::isfinite(b.upperBound.y))
            continue;
        if (index.cells.size() < rects.size()) {
            index.cells.resize(rects.size());
            index.boxes.resize(rects.size());
        }
        index.boxes[i] = b;
        // Cells too small to be a polygon leave the collider off (its
        // outline is refused for the same reason), so they are never tested.
        const Vec2* q = rects[i].corners;
        if (polygonFits(q, 4)) {
            b2Vec2 pts[4];
            for (int k = 0; k < 4; ++k) pts[k] = toB2(q[k]);
            index.cells[i].Set(pts, 4);
            index.cells[i].m_radius = 0;  // the cell itself, without the skin bodies get
        }
        if (boxes.empty()) all = b;
        else all.Combine(b);
        const b2Vec2 size = b.upperBound - b.lowerBound;
        smallest = std::min({smallest, size.x, size.y});
        boxes.emplace_back(static_cast<std::uint32_t>(i), b);
    }
    if (boxes.empty()) return;
    // Buckets the size of the smallest rectangle (a cell, as a rule), made
    // larger where that would give a very large grid.
    constexpr double kMaxBuckets = 1 << 18;
    const b2Vec2 extent = all.upperBound - all.lowerBound;
    index.origin = all.lowerBound;
    if (std::isfinite(extent.x) && std::isfinite(extent.y)) {
        double bucket = std::max(static_cast<double>(smallest), 1e-3);
        while ((extent.x / bucket + 1) * (extent.y / bucket + 1) > kMaxBuckets) bucket *= 2;
        index.bucket = static_cast<float>(bucket);
        index.cols = static_cast<int>(extent.x / index.bucket) + 1;
        index.rows = static_cast<int>(extent.y / index.bucket) + 1;
    } else {
        index.cols = index.rows = 1;  // spread beyond what a float spans: one bucket
    }
    // Two passes: count each bucket's rectangles, then fill the lists.
    const std::size_t buckets = static_cast<std::size_t>(index.cols) * static_cast<std::size_t>(index.rows);
    index.start.assign(buckets + 1, 0);
    auto each = [&](const b2AABB& b, auto&& visit) {
        const BucketRange r = bucketsOf(index, b);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                visit(static_cast<std::size_t>(y) * static_cast<std::size_t>(index.cols) + static_cast<std::size_t>(x));
    };
    for (const auto& box : boxes) each(box.second, [&](std::size_t k) { ++index.start[k + 1]; });
    for (std::size_t k = 0; k < buckets; ++k) index.start[k + 1] += index.start[k];
    index.rects.resize(index.start[buckets]);
    std::vector<std::uint32_t> next(index.start.begin(), index.start.end() - 1);
    for (const auto& box : boxes) each(box.second, [&](std::size_t k) { index.rects[next[k]++] = box.first; });
}

void PhysicsWorld::Impl::dropCells(const Collider& c) {
    // Called for every collider that leaves the world.
    ++colliderChanges;
    std::erase_if(cellIndexes, [&](const CellIndex& i) { return i.collider == &c; });
}

const PhysicsWorld::Impl::QueryLayers& PhysicsWorld::Impl::ordinaryByLayer() const {
    if (queryLayers.gathered == colliderChanges) return queryLayers;
    for (auto& list : queryLayers.byLayer) list.clear();
    for (Collider* c : colliders) {
        const int l = PhysicsWorldAccess::layer(*c);
        if (!PhysicsWorldAccess::usesQueryRects(*c) && l >= 0 && l < LayerTable::kCount)
            queryLayers.byLayer[l].push_back(c);
    }
    queryLayers.gathered = colliderChanges;
    return queryLayers;
}

std::vector<Collider*> PhysicsWorld::overlapAreaAll(Vec2 a, Vec2 b, LayerMask mask) const {
    return search<AllFound>(*impl_, areaShape(a, b), mask, queriesHitTriggers).sorted();
}

Collider* PhysicsWorld::overlapArea(Vec2 a, Vec2 b, LayerMask mask) const {
    auto all = overlapAreaAll(a, b, mask);
    return all.empty() ? nullptr : all.front();
}

bool PhysicsWorld::anyOverlapArea(Vec2 a, Vec2 b, LayerMask mask) const {
    return search<AnyFound>(*impl_, areaShape(a, b), mask, queriesHitTriggers).any;
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
    return search<AllFound>(*impl_, circleShape(center, radius), mask, queriesHitTriggers).sorted();
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) const {
    auto all = overlapCircleAll(center, radius, mask);
    return all.empty() ? nullptr : all.front();
}

bool PhysicsWorld::anyOverlapCircle(Vec2 center, float radius, LayerMask mask) const {
    return search<AnyFound>(*impl_, circleShape(center, radius), mask, queriesHitTriggers).any;
}

Collider* PhysicsWorld::overlapPoint(Vec2 p, LayerMask mask) const { return overlapCircle(p, 0.0f, mask); }

std::vector<RaycastHit> PhysicsWorld::lineCastAll(Vec2 start, Vec2 end, LayerMask mask) const {
    std::vector<RaycastHit> hits;
    const float length = distance(start, end);
    if (length <= 0) {
        for (Collider* c : overlapCircleAll(start, 0.0f, mask)) hits.push_back({c, start, {}, 0, 0});
        return hits;
    }
    struct Cast : b2RayCastCallback {
        LayerMask mask;
        bool triggers;
        float length;
        std::vector<RaycastHit>& hits;
        Cast(LayerMask m, bool t, float l, std::vector<RaycastHit>& h) : mask(m), triggers(t), length(l), hits(h) {}
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider* c = colliderOf(f);
            if (!eligible(c, mask, triggers)) return -1.0f;  // pass through
            hits.push_back({c, fromB2(point), fromB2(normal), fraction * length, fraction});
            return 1.0f;  // go on: all hits, in no particular order
        }
    } cast(mask, queriesHitTriggers, length, hits);
    impl_->world.RayCast(&cast, toB2(start), toB2(end));
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.fraction < y.fraction || (x.fraction == y.fraction && x.collider->serial() < y.collider->serial());
    });
    // Each collider once, at its nearest hit.
    std::set<Collider*> seen;
    std::erase_if(hits, [&](const RaycastHit& h) { return !seen.insert(h.collider).second; });
    return hits;
}

RaycastHit PhysicsWorld::lineCast(Vec2 start, Vec2 end, LayerMask mask) const {
    auto all = lineCastAll(start, end, mask);
    return all.empty() ? RaycastHit{} : all.front();
}

}  // namespace canopy

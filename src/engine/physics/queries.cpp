// Overlap and line queries. Box2D's own AABB query sees fat bounding boxes
// and ignores layers, so each candidate is filtered by layer and confirmed
// with an exact overlap test. Tile maps answer with their cells, so that a
// probe buried in solid ground finds it.
#include <algorithm>
#include <cstdint>
#include <set>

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

// Every collider whose shapes overlap `shape` (placed at `xf`).
std::vector<Collider*> overlapping(const PhysicsWorld::Impl& impl, const b2Shape& shape, const b2Transform& xf,
                                   LayerMask mask, bool triggers) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    // A probe meets a handful of colliders: a short list beats a set.
    std::vector<Collider*> found;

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
                if (hit) found.push_back(c);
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
            std::vector<Collider*>& found;
            bool QueryCallback(int32 proxyId) {
                auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
                Collider* c = colliderOf(proxy->fixture);
                if (!eligible(c, mask, triggers) || PhysicsWorldAccess::usesQueryRects(*c) ||
                    std::find(found.begin(), found.end(), c) != found.end())
                    return true;
                if (b2TestOverlap(&shape, 0, proxy->fixture->GetShape(), proxy->childIndex, xf,
                                  proxy->fixture->GetBody()->GetTransform()))
                    found.push_back(c);
                return true;
            }
        } query{bp, shape, xf, mask, triggers, found};
        bp.Query(&query, box);
    }

    for (const PhysicsWorld::Impl::CellIndex& index : impl.cellIndexes) {
        Collider* c = index.collider;
        if (!eligible(c, mask, triggers)) continue;
        const b2Body* body = PhysicsWorldAccess::body(*c);
        if (!body) continue;
        const b2Transform& bx = body->GetTransform();
        const auto& rects = PhysicsWorldAccess::queryRects(*c);
        // Whether the shape overlaps one cell, tested in the world as placed.
        auto overlapsCell = [&](const PhysicsWorldAccess::QueryRect& r) {
            b2Vec2 pts[4];
            b2AABB rb;
            rb.lowerBound = rb.upperBound = b2Mul(bx, toB2(r.corners[0]));
            for (int k = 0; k < 4; ++k) {
                pts[k] = toB2(r.corners[k]);
                const b2Vec2 w = b2Mul(bx, pts[k]);
                rb.lowerBound = b2Min(rb.lowerBound, w);
                rb.upperBound = b2Max(rb.upperBound, w);
            }
            if (!b2TestOverlap(rb, box)) return false;
            b2PolygonShape cell;
            cell.Set(pts, 4);
            cell.m_radius = 0;
            return b2TestOverlap(&shape, 0, &cell, 0, xf, bx);
        };
        if (bx.q.s != 0.0f || bx.q.c != 1.0f) {
            // A turned map: its cells' boxes in the body's space say nothing
            // about the world's, so every cell is looked at.
            for (const auto& r : rects)
                if (overlapsCell(r)) {
                    found.push_back(c);
                    break;
                }
            continue;
        }
        // The index holds the cells' boxes widened by Box2D's margin, so the
        // cells it gives include every one the test above can accept.
        struct Near {
            const b2DynamicTree& tree;
            const std::vector<PhysicsWorldAccess::QueryRect>& rects;
            decltype(overlapsCell)& test;
            bool hit = false;
            bool QueryCallback(int32 proxyId) {
                const auto i = reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxyId));
                hit = i < rects.size() && test(rects[i]);
                return !hit;
            }
        } near{*index.tree, rects, overlapsCell};
        b2AABB local;
        local.lowerBound = box.lowerBound - bx.p;
        local.upperBound = box.upperBound - bx.p;
        index.tree->Query(&near, local);
        if (near.hit) found.push_back(c);
    }
    std::sort(found.begin(), found.end(), BySerial{});
    return found;
}

}  // namespace

void PhysicsWorld::Impl::indexCells(Collider& c) {
    auto it = std::find_if(cellIndexes.begin(), cellIndexes.end(), [&](const CellIndex& i) { return i.collider == &c; });
    if (it == cellIndexes.end()) it = cellIndexes.insert(cellIndexes.end(), CellIndex{&c, nullptr});
    it->tree = std::make_unique<b2DynamicTree>();
    const auto& rects = PhysicsWorldAccess::queryRects(c);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        b2AABB box;
        box.lowerBound = box.upperBound = toB2(rects[i].corners[0]);
        for (const Vec2& p : rects[i].corners) {
            box.lowerBound = b2Min(box.lowerBound, toB2(p));
            box.upperBound = b2Max(box.upperBound, toB2(p));
        }
        it->tree->CreateProxy(box, reinterpret_cast<void*>(static_cast<std::uintptr_t>(i)));
    }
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
    const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    // A flat rectangle still probes the line it lies on.
    const Vec2 half{std::max((hi.x - lo.x) * 0.5f, 1e-4f), std::max((hi.y - lo.y) * 0.5f, 1e-4f)};
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, toB2((lo + hi) * 0.5f), 0.0f);
    box.m_radius = 0;  // the exact rectangle, without the skin bodies get
    b2Transform xf;
    xf.SetIdentity();
    return overlapping(*impl_, box, xf, mask, queriesHitTriggers);
}

Collider* PhysicsWorld::overlapArea(Vec2 a, Vec2 b, LayerMask mask) const {
    auto all = overlapAreaAll(a, b, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
    b2CircleShape circle;
    circle.m_p = toB2(center);
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform xf;
    xf.SetIdentity();
    return overlapping(*impl_, circle, xf, mask, queriesHitTriggers);
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) const {
    auto all = overlapCircleAll(center, radius, mask);
    return all.empty() ? nullptr : all.front();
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

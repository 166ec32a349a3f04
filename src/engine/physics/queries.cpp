// Overlap and line queries. Box2D's own AABB query sees fat bounding boxes
// and ignores layers, so each candidate is filtered by layer and confirmed
// with an exact overlap test. Tile maps answer with their cells, so that a
// probe buried in solid ground finds it.
#include <algorithm>
#include <set>

#include "engine/physics/physics_internal.h"

namespace canopy {

namespace {

bool eligible(const Collider* c, LayerMask mask, bool triggers) {
    return c && c->simulated() && mask.contains(PhysicsWorldAccess::layer(*c)) && (triggers || !c->isTrigger);
}

struct BySerial {
    bool operator()(const Collider* x, const Collider* y) const { return x->serial() < y->serial(); }
};

// Every collider whose shapes overlap `shape` (placed at `xf`).
std::vector<Collider*> overlapping(const PhysicsWorld::Impl& impl, const b2Shape& shape, const b2Transform& xf,
                                   LayerMask mask, bool triggers) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    std::set<Collider*, BySerial> found;

    const b2BroadPhase& bp = impl.world.GetContactManager().m_broadPhase;
    struct Query {
        const b2BroadPhase& bp;
        const b2Shape& shape;
        const b2Transform& xf;
        LayerMask mask;
        bool triggers;
        std::set<Collider*, BySerial>& found;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
            Collider* c = colliderOf(proxy->fixture);
            if (!eligible(c, mask, triggers) || PhysicsWorldAccess::usesQueryRects(*c) || found.contains(c)) return true;
            if (b2TestOverlap(&shape, 0, proxy->fixture->GetShape(), proxy->childIndex, xf,
                              proxy->fixture->GetBody()->GetTransform()))
                found.insert(c);
            return true;
        }
    } query{bp, shape, xf, mask, triggers, found};
    bp.Query(&query, box);

    for (Collider* c : impl.colliders) {
        if (!PhysicsWorldAccess::usesQueryRects(*c) || !eligible(c, mask, triggers)) continue;
        const b2Body* body = PhysicsWorldAccess::body(*c);
        if (!body) continue;
        const b2Transform& bx = body->GetTransform();
        for (const auto& r : PhysicsWorldAccess::queryRects(*c)) {
            b2Vec2 pts[4];
            b2AABB rb;
            rb.lowerBound = rb.upperBound = b2Mul(bx, toB2(r.corners[0]));
            for (int k = 0; k < 4; ++k) {
                pts[k] = toB2(r.corners[k]);
                const b2Vec2 w = b2Mul(bx, pts[k]);
                rb.lowerBound = b2Min(rb.lowerBound, w);
                rb.upperBound = b2Max(rb.upperBound, w);
            }
            if (!b2TestOverlap(rb, box)) continue;
            b2PolygonShape cell;
            cell.Set(pts, 4);
            cell.m_radius = 0;
            if (b2TestOverlap(&shape, 0, &cell, 0, xf, bx)) {
                found.insert(c);
                break;
            }
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace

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

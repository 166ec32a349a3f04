#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"

namespace canopy {

static_assert(PolygonCollider::kMaxPoints == b2_maxPolygonVertices);

PhysicsWorld::Impl::Impl() : world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.subsystem<PhysicsWorld>()) return *w;
    return engine.addSubsystem<PhysicsWorld>();
}

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { impl_->world.SetGravity(toB2(g)); }

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

bool PhysicsWorld::setLayerCollision(std::string_view a, std::string_view b, bool collide) {
    const int ia = layers_.index(a), ib = layers_.index(b);
    if (ia < 0 || ib < 0) {
        logError("physics layer collision: there is no layer named \"" + std::string(ia < 0 ? a : b) + "\"");
        return false;
    }
    setLayerCollision(ia, ib, collide);
    return true;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount) return;
    auto set = [&](int x, int y) {
        if (collide) impl_->matrix[x] |= 1u << y;
        else impl_->matrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    for (Collider* c : impl_->colliders) {
        const int l = PhysicsWorldAccess::layer(*c);
        if (l == a || l == b) PhysicsWorldAccess::refilter(*c);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider* a = colliderOf(fa);
    const Collider* b = colliderOf(fb);
    if (!a || !b) return true;
    const int la = PhysicsWorldAccess::layer(*a), lb = PhysicsWorldAccess::layer(*b);
    if (a->ignoreLayers.contains(lb) || b->ignoreLayers.contains(la)) return false;
    // A trigger notices every other layer; the matrix keeps solid shapes apart.
    if (fa->IsSensor() || fb->IsSensor()) return true;
    return (matrix[la] >> lb) & 1u;
}

// ---- what a step looks at ---------------------------------------------------

namespace {
template <class T>
bool earlier(const T* x, const T* y) {
    return PhysicsWorldAccess::order(static_cast<const T&>(*x)) < PhysicsWorldAccess::order(static_cast<const T&>(*y));
}
template <class T>
void sortByOrder(std::vector<T*>& v) {
    if (!std::is_sorted(v.begin(), v.end(), earlier<T>)) std::sort(v.begin(), v.end(), earlier<T>);
}
}  // namespace

void PhysicsWorld::Impl::queue(Rigidbody& r) {
    if (PhysicsWorldAccess::queued(r)) return;
    PhysicsWorldAccess::queued(r) = true;
    queuedBodies.push_back(&r);
}

void PhysicsWorld::Impl::queue(Collider& c) {
    PhysicsWorldAccess::carried(c) = false;
    if (PhysicsWorldAccess::queued(c)) return;
    PhysicsWorldAccess::queued(c) = true;
    queuedColliders.push_back(&c);
}

void PhysicsWorld::Impl::queueBody(b2Body* b) {
    if (auto* r = b ? reinterpret_cast<Rigidbody*>(b->GetUserData().pointer) : nullptr) queue(*r);
}

void PhysicsWorld::Impl::forget(Rigidbody& r) {
    // Queued and woken bodies are sorted when they are taken; the stepping
    // list is kept in order.
    if (PhysicsWorldAccess::queued(r)) eraseUnordered(queuedBodies, &r);
    if (PhysicsWorldAccess::stepping(r)) std::erase(stepping, &r);
    eraseUnordered(woken, &r);
    PhysicsWorldAccess::queued(r) = false;
    PhysicsWorldAccess::stepping(r) = false;
}

void PhysicsWorld::Impl::forget(Collider& c) {
    if (PhysicsWorldAccess::queued(c)) eraseUnordered(queuedColliders, &c);
    PhysicsWorldAccess::queued(c) = false;
    if (PhysicsWorldAccess::polls(c)) eraseUnordered(polled, &c);
}

void PhysicsWorld::Impl::met(b2Body* b) {
    auto* r = b ? reinterpret_cast<Rigidbody*>(b->GetUserData().pointer) : nullptr;
    if (!r || PhysicsWorldAccess::stepping(*r)) return;
    PhysicsWorldAccess::stepping(*r) = true;  // taken into `stepping` by takeWoken
    PhysicsWorldAccess::restedBefore(*r) = false;
    woken.push_back(r);
}

namespace {
// Adds bodies or colliders (not yet in it, sorted or not) to a list sorted
// by order.
template <class T>
void mergeInto(std::vector<T*>& sorted, std::vector<T*>& more) {
    if (more.empty()) return;
    sortByOrder(more);
    const auto mid = static_cast<std::ptrdiff_t>(sorted.size());
    sorted.insert(sorted.end(), more.begin(), more.end());
    std::inplace_merge(sorted.begin(), sorted.begin() + mid, sorted.end(), earlier<T>);
    more.clear();
}
}  // namespace

void PhysicsWorld::Impl::takeWoken() { mergeInto(stepping, woken); }

void PhysicsWorld::Impl::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
    // Every touching contact of an island that was solved: a sleeping body
    // that an awake one pushed into is woken here, and must be written back.
    met(contact->GetFixtureA()->GetBody());
    met(contact->GetFixtureB()->GetBody());
}

void PhysicsWorld::syncTransforms() {
    auto& im = *impl_;
    if (im.lookAtEverything) {
        for (Rigidbody* r : im.bodies) im.queue(*r);
        for (Collider* c : im.colliders) im.queue(*c);
    }
    im.takeWoken();
    // Bodies first, as their colliders are placed in their space. The bodies
    // that step are synced too, so that fields written directly on an awake
    // body take effect.
    std::vector<Rigidbody*> bodies = std::move(im.queuedBodies);
    im.queuedBodies.clear();
    std::erase_if(bodies, [](Rigidbody* r) {
        PhysicsWorldAccess::queued(*r) = false;
        if (PhysicsWorldAccess::stepping(*r)) return true;  // synced below with the stepping ones
        PhysicsWorldAccess::stepping(*r) = true;
        return false;
    });
    mergeInto(im.stepping, bodies);
    // Index loops: a sync may log, never add or remove bodies; still, stay safe.
    for (size_t i = 0; i < im.stepping.size(); ++i) PhysicsWorldAccess::sync(*im.stepping[i]);
    std::vector<Collider*> colliders = std::move(im.queuedColliders);
    im.queuedColliders.clear();
    sortByOrder(colliders);
    // Tile maps compare their cells with what they were built from.
    std::vector<Collider*> polled;
    for (Collider* c : im.polled)
        if (!PhysicsWorldAccess::queued(*c)) polled.push_back(c);
    mergeInto(colliders, polled);
    for (Collider* c : colliders) PhysicsWorldAccess::queued(*c) = false;
    for (size_t i = 0; i < colliders.size(); ++i) PhysicsWorldAccess::sync(*colliders[i]);
    // Bodies woken by a collider built around them step now; they stay queued
    // for the next sync.
    bodies.clear();
    for (Rigidbody* r : im.queuedBodies)
        if (!PhysicsWorldAccess::stepping(*r)) {
            PhysicsWorldAccess::stepping(*r) = true;
            bodies.push_back(r);
        }
    mergeInto(im.stepping, bodies);
}

namespace {
// Colliders on one shared static body at most: removing a shape walks its
// body's shapes and contacts, so a level torn down collider by collider
// pays this many for each.
constexpr int kSharedStaticColliders = 64;
}  // namespace

b2Body* PhysicsWorld::Impl::joinSharedStatic() {
    if (sharedStatics.empty() || sharedStatics.back().colliders >= kSharedStaticColliders) {
        // A body left with room by colliders that went away is filled first.
        auto room = std::find_if(sharedStatics.begin(), sharedStatics.end(),
                                 [](const SharedStatic& s) { return s.colliders < kSharedStaticColliders; });
        if (room != sharedStatics.end()) std::rotate(room, room + 1, sharedStatics.end());
        else {
            b2BodyDef def;
            def.type = b2_staticBody;
            sharedStatics.push_back({world.CreateBody(&def), 0});
        }
    }
    ++sharedStatics.back().colliders;
    return sharedStatics.back().body;
}

void PhysicsWorld::Impl::leaveSharedStatic(b2Body* body) {
    auto it = std::find_if(sharedStatics.begin(), sharedStatics.end(),
                           [body](const SharedStatic& s) { return s.body == body; });
    if (it == sharedStatics.end()) return;
    if (--it->colliders > 0) return;
    world.DestroyBody(it->body);
    sharedStatics.erase(it);
}

void PhysicsWorld::Impl::stepBodies(float dt, int velocityIterations, int positionIterations) {
    ++steps;
    takeWoken();
    for (Rigidbody* r : stepping) PhysicsWorldAccess::before(*r);
    world.Step(dt, velocityIterations, positionIterations);
    takeWoken();
    for (Rigidbody* r : stepping) PhysicsWorldAccess::after(*r);
}

const TileGeometry& PhysicsWorld::Impl::outlineOf(const TileCellGrid& grid) {
    constexpr std::size_t kKept = 8;
    for (std::size_t i = 0; i < traced.size(); ++i) {
        const TileCellGrid& g = traced[i].grid;
        if (g.width == grid.width && g.height == grid.height && g.kinds == grid.kinds) {
            std::rotate(traced.begin(), traced.begin() + static_cast<std::ptrdiff_t>(i), traced.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return traced.front().geometry;
        }
    }
    if (traced.size() >= kKept) traced.pop_back();
    traced.insert(traced.begin(), TracedGrid{grid, buildTileGeometry(grid)});
    return traced.front().geometry;
}

void PhysicsWorld::sceneLoaded(Engine&) {
    // Box2D keeps every shape made since the last step in a list of moved
    // proxies, and removing a proxy searches that list. A level torn down
    // before it ever stepped (a scene replaced at once, a warm reload) would
    // pay its tile layer's thousands of shapes squared. Pairing the new
    // shapes now is the first thing the next step would do anyway; it
    // reports no contact.
    const_cast<b2ContactManager&>(impl_->world.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::fixedStep(Engine&, float dt) {
    syncTransforms();
    impl_->stepBodies(dt, velocityIterations, positionIterations);
    // Handlers may switch colliders and bodies on and off: the events are
    // gathered first, then delivered (nothing is freed until the frame's end,
    // so the events' plain pointers hold while they go out).
    // The list's storage is kept from step to step: a busy level reports
    // thousands of stays a step, and growing a fresh list each time costs
    // more than delivering them.
    std::vector<ContactEvent> events = std::move(impl_->eventStore);
    impl_->collectEvents(events);
    // A body asleep through a whole step has nothing left to do: it is looked
    // at again when something moves or wakes it.
    std::erase_if(impl_->stepping, [](Rigidbody* r) {
        if (!PhysicsWorldAccess::restedBefore(*r) || PhysicsWorldAccess::awakeNow(*r)) return false;
        PhysicsWorldAccess::stepping(*r) = false;
        return true;
    });
    if (!events.empty()) impl_->deliver(events);
    events.clear();
    impl_->eventStore = std::move(events);
}

// ---- placement -------------------------------------------------------------

Pose poseOf(const Transform& t, bool withTurn) {
    const Affine& w = t.localToWorld();
    float a = w.m[0][0], c = w.m[1][0];
    const float b = w.m[0][1], d = w.m[1][1];
    Pose p;
    p.pos = {w.t.x, w.t.y};
    if (a * d - b * c < 0) {
        a = -a;
        c = -c;
    }
    if (a * a + c * c > 1e-20f) p.angle = std::atan2(c, a);
    else if (b * b + d * d > 1e-20f) p.angle = std::atan2(-b, d);
    if (withTurn) {
        p.cs = std::cos(p.angle);
        p.sn = std::sin(p.angle);
    }
    return p;
}

Placement placementIn(const Transform& t, const Pose& body) {
    const Affine& w = t.localToWorld();
    const float a = w.m[0][0], b = w.m[0][1], c = w.m[1][0], d = w.m[1][1];
    const float cs = body.cs, sn = body.sn;
    const float dx = w.t.x - body.pos.x, dy = w.t.y - body.pos.y;
    Placement p;
    p.a = cs * a + sn * c;
    p.b = cs * b + sn * d;
    p.c = -sn * a + cs * c;
    p.d = -sn * b + cs * d;
    p.tx = cs * dx + sn * dy;
    p.ty = -sn * dx + cs * dy;
    return p;
}

// ---- shapes ----------------------------------------------------------------

namespace {
constexpr float kMinEdge = 2.0f * b2_linearSlop;

// The convex hull of a polygon's few points (counter-clockwise, no
// collinear points), worked out without touching the heap: a tile map's
// cells are checked by the thousand.
struct Hull {
    Vec2 pts[2 * b2_maxPolygonVertices];
    std::size_t n = 0;
};
Hull hullOf(const Vec2* in, std::size_t count) {
    // Sorted by x, then y (an insertion sort: there are eight at most).
    Vec2 pts[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = i;
        for (const Vec2 p = in[i]; j > 0 && (p.x < pts[j - 1].x || (p.x == pts[j - 1].x && p.y < pts[j - 1].y)); --j)
            pts[j] = pts[j - 1];
        pts[j] = in[i];
    }
    const std::size_t m = static_cast<std::size_t>(std::unique(pts, pts + count) - pts);
    Hull h;
    if (m < 3) {
        std::copy(pts, pts + m, h.pts);
        h.n = m;
        return h;
    }
    auto cross = [](Vec2 o, Vec2 p, Vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    std::size_t k = 0;
    for (std::size_t i = 0; i < m; ++i) {
        while (k >= 2 && cross(h.pts[k - 2], h.pts[k - 1], pts[i]) <= 0) --k;
        h.pts[k++] = pts[i];
    }
    for (std::size_t i = m - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h.pts[k - 2], h.pts[k - 1], pts[i]) <= 0) --k;
        h.pts[k++] = pts[i];
    }
    h.n = k - 1;
    return h;
}

float hullArea(const Hull& h) {
    float area = 0;
    for (std::size_t i = 0; i < h.n; ++i) {
        const Vec2 p = h.pts[i], q = h.pts[(i + 1) % h.n];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

// Why points (3 to b2_maxPolygonVertices of them) make no polygon the
// simulation can hold, or null; `hull` is their hull.
const char* polygonFault(const Vec2* points, std::size_t count, Hull& hull) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return "a point is not a finite number";
    hull = hullOf(points, count);
    if (hull.n < 3 || hullArea(hull) < kMinEdge * kMinEdge)
        return "the points enclose no area (they lie on a line or too close together)";
    for (std::size_t i = 0; i < hull.n; ++i)
        if (distance(hull.pts[i], hull.pts[(i + 1) % hull.n]) < kMinEdge)
            return "two corners lie closer together than the simulation can tell apart";
    return nullptr;
}
}  // namespace

bool polygonFits(const Vec2* points, std::size_t count) {
    Hull hull;
    return count >= 3 && count <= static_cast<std::size_t>(b2_maxPolygonVertices) && !polygonFault(points, count, hull);
}

std::string ShapeBuilder::polygon(const std::vector<Vec2>& points) {
    if (points.size() < 3) return "a polygon needs at least 3 points, it has " + std::to_string(points.size());
    if (points.size() > static_cast<size_t>(b2_maxPolygonVertices))
        return "a polygon may have at most " + std::to_string(b2_maxPolygonVertices) + " points, it has " +
               std::to_string(points.size());
    Hull hull;
    if (const char* fault = polygonFault(points.data(), points.size(), hull)) return fault;
    Item it{Item::Polygon, {}, {0, 0}, {0, 0}, 0};
    it.points.reserve(hull.n);
    for (std::size_t i = 0; i < hull.n; ++i) it.points.push_back(toB2(hull.pts[i]));
    items.push_back(std::move(it));
    return {};
}

std::string ShapeBuilder::circle(Vec2 center, float radius) {
    if (!std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return "the circle is not made of finite numbers";
    if (radius < kMinEdge) return "a circle's radius must be above zero, it is " + std::to_string(radius);
    Item it{Item::Circle, {toB2(center)}, {0, 0}, {0, 0}, radius};
    items.push_back(std::move(it));
    return {};
}

std::string ShapeBuilder::loop(const std::vector<Vec2>& points) {
    if (points.size() < 3) return "an outline needs at least 3 points";
    for (size_t i = 0; i < points.size(); ++i)
        if (!finite(points[i]) || distance(points[i], points[(i + 1) % points.size()]) < kMinEdge) return "tile cells are too small";
    Item it{Item::Loop, {}, {0, 0}, {0, 0}, 0};
    for (Vec2 p : points) it.points.push_back(toB2(p));
    items.push_back(std::move(it));
    return {};
}

std::string ShapeBuilder::tileBox(const std::vector<Vec2>& corners) {
    for (size_t i = 0; i < corners.size(); ++i)
        if (!finite(corners[i]) || distance(corners[i], corners[(i + 1) % corners.size()]) < kMinEdge)
            return "tile cells are too small";
    return polygon(corners);
}

std::string ShapeBuilder::chain(const std::vector<Vec2>& points, Vec2 before, Vec2 after) {
    if (points.size() < 2) return "a run of edges needs at least 2 points";
    if (!finite(before) || !finite(after) || !finite(points.back())) return "tile cells are not finite numbers";
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (!finite(points[i]) || distance(points[i], points[i + 1]) < kMinEdge) return "tile cells are too small";
    Item it{Item::Chain, {}, toB2(before), toB2(after), 0};
    for (Vec2 p : points) it.points.push_back(toB2(p));
    items.push_back(std::move(it));
    return {};
}

}  // namespace canopy

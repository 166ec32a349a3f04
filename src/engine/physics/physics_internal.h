#pragma once
// Shared by the physics module's sources only: Box2D stays out of the
// public headers so that game code never sees it.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tile_outline.h"

namespace canopy {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

// A 2D affine map: p' = (a*x + b*y + tx, c*x + d*y + ty).
struct Placement {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    float det() const { return a * d - b * c; }
    // The larger stretch of the two axes (for circle radii).
    float maxScale() const { return std::max(std::hypot(a, c), std::hypot(b, d)); }
    float minScale() const { return std::min(std::hypot(a, c), std::hypot(b, d)); }
};

// Position and angle of an object as a body sees it, read from its world
// matrix. A mirror (negative scale, a half turn about x or y) is left to the
// shapes, so the angle is that of the unmirrored x axis.
struct Pose {
    Vec2 pos;
    float angle = 0;
    float cs = 1, sn = 0;  // cos and sin of the angle
};
// `withTurn` fills in cs and sn too.
Pose poseOf(const Transform& t, bool withTurn = true);
// Where `t`'s object space lies in the space of a body at `body`.
Placement placementIn(const Transform& t, const Pose& body);

inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool finite(const Pose& p) { return finite(p.pos) && std::isfinite(p.angle); }

// Takes an entry out of a list whose order means nothing (it is sorted by
// going-live order where that matters): the last entry fills its place, so
// a level torn down collider by collider does not shift the list each time.
template <class T>
void eraseUnordered(std::vector<T*>& list, const T* entry) {
    auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Collects a collider's shapes before they become fixtures.
class ShapeBuilder {
public:
    // Each returns an empty text or the reason the shape cannot be made.
    std::string polygon(const std::vector<Vec2>& points);
    std::string circle(Vec2 center, float radius);
    // A closed outline with the solid side on its left (counter-clockwise).
    std::string loop(const std::vector<Vec2>& points);
    // An open run of edges, solid on their left, joined smoothly to the ghost
    // points before and after.
    std::string chain(const std::vector<Vec2>& points, Vec2 before, Vec2 after);
    // A tile standing alone: a four-cornered polygon held to the outlines'
    // limits, so a map of cells too small for them fails the same way.
    std::string tileBox(const std::vector<Vec2>& corners);

    struct Item {
        enum Kind { Polygon, Circle, Loop, Chain } kind;
        std::vector<b2Vec2> points;
        b2Vec2 before{0.0f, 0.0f}, after{0.0f, 0.0f};
        float radius = 0;
    };
    std::vector<Item> items;
};

// Whether points would make a polygon that ShapeBuilder::polygon takes.
bool polygonFits(const Vec2* points, std::size_t count);

struct PairKey {
    std::uint64_t a, b;
    auto operator<=>(const PairKey&) const = default;
};

struct ContactPair {
    // a has the lower serial. Plain pointers: a collider ends all its pairs
    // before it stops being live, so they never dangle.
    Collider* a = nullptr;
    Collider* b = nullptr;
    // Each collider's pairs form a list through them: side 0 is a's list,
    // side 1 b's (Collider::pairs_ holds the first).
    ContactPair* next[2] = {nullptr, nullptr};
    ContactPair* prev[2] = {nullptr, nullptr};
    const PairKey* key = nullptr;  // the map's key of this pair
    std::uint64_t lookedAt = 0;    // the step it was last put among those to look at
    int triggerSlot = -1;          // place in the world's list of trigger pairs
    bool inTouched = false;        // in the world's list of pairs touched since the last report
    int touching = 0;       // Box2D contacts between them that touch now
    bool trigger = false;
    bool entered = false;   // the enter has been reported
    std::vector<b2Contact*> contacts;
    Vec2 enterRelVel;       // b's velocity relative to a's at first touch
};

// A report, made after a step and delivered in the same step. Plain
// pointers: nothing is freed while a step's reports go out (the scene
// destroys objects and components at the end of the frame), so a handler
// may destroy or switch off anything and every later report still reads
// live objects. A null side is one that was gone when the report was made.
struct ContactEvent {
    enum Kind : std::uint8_t { Enter, Stay, Exit } kind = Enter;
    bool trigger = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    GameObject* objA = nullptr;
    GameObject* bodyA = nullptr;
    GameObject* objB = nullptr;
    GameObject* bodyB = nullptr;
    Vec2 point, normal, relVel;  // seen from a: normal points from a to b
};

// The exit of a pair ended by switching a collider off, reported after the
// next step. It may wait across the end of a frame, where what it names can
// be freed, so it holds handles.
struct PendingExit {
    bool trigger = false;
    Handle<Collider> a, b;
    Handle<GameObject> objA, bodyA, objB, bodyB;
};

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    Impl();
    b2World world;
    std::uint64_t nextSerial = 1;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::uint32_t matrix[LayerTable::kCount];
    std::map<PairKey, ContactPair> pairs;

    // A step looks only at what may have changed, so that a level at rest
    // costs little more than the simulation itself:
    // - bodies and colliders queued because game code moved their object
    //   (Component::watchTransform), changed a setting through a setter, or switched
    //   them on, and bodies woken by something we did;
    // - the bodies that took part in the last step (awake then, or woken
    //   during it), which stay on until they were asleep through a whole step;
    // - colliders that read outside state each step (tile maps' cells).
    // Lists are worked through in the order things went live, as a walk over
    // every body and collider would, so runs stay the same.
    std::uint32_t nextOrder = 1;
    // For tests: look at every body, collider and pair each step, as if
    // all of them might have changed (the results must be the same).
    bool lookAtEverything = false;
    // The body writing its step back to its object: the transform notices
    // that causes are not news to the body; its colliders' shapes sit in its
    // space, so they need not check where they lie on it.
    const Rigidbody* writingBack = nullptr;
    std::vector<Rigidbody*> queuedBodies;
    std::vector<Collider*> queuedColliders;
    std::vector<Rigidbody*> stepping;  // sorted by order
    std::vector<Rigidbody*> woken;     // met during the step, not yet stepping
    std::vector<Collider*> polled;
    std::vector<ContactPair*> triggerPairs;
    std::vector<ContactPair*> touched;  // pairs whose touches changed since the last report
    std::uint64_t collectNumber = 0;
    std::vector<ContactPair*> lookStore;  // storage for the pairs a report looks at, reused
    void noteTouched(ContactPair& p);
    void erasePair(ContactPair& p);
    bool reportPair(ContactPair& p, std::vector<ContactEvent>& out);
    // Bodies met outside or during a step join `stepping`.
    void takeWoken();
    void queue(Rigidbody& r);
    void queue(Collider& c);
    // Queues the body behind a Box2D body, if it is one of ours.
    void queueBody(b2Body* b);
    void forget(Rigidbody& r);
    void forget(Collider& c);
    // During the step: a body Box2D may have woken.
    void met(b2Body* b);
    void stepBodies(float dt, int velocityIterations, int positionIterations);
    std::uint64_t steps = 0;  // steps taken so far
    // Still colliders share static bodies: Box2D walks every body of the
    // world a few times a step, and a level's hundreds of coins and pieces
    // of scenery, each with a body of its own, cost more to walk than the
    // moving bodies cost to solve. A shared body lies at the origin
    // unturned, so its shapes are in world space; it takes a limited number
    // of colliders, as removing a shape searches its body's lists.
    struct SharedStatic {
        b2Body* body = nullptr;
        int colliders = 0;
    };
    std::vector<SharedStatic> sharedStatics;
    b2Body* joinSharedStatic();
    void leaveSharedStatic(b2Body* body);
    void unlinkPair(ContactPair& p);
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    std::vector<PendingExit> pending;  // exits of colliders switched off
    std::vector<ContactEvent> eventStore;  // storage for a step's reports, reused
    // Outlines of the tile grids built lately, so that loading a level again
    // (a respawn) does not trace its ground anew; the newest few are kept.
    struct TracedGrid {
        TileCellGrid grid;
        TileGeometry geometry;
    };
    std::vector<TracedGrid> traced;
    const TileGeometry& outlineOf(const TileCellGrid& grid);
    // The cells of each tile map collider, indexed in its body's space, so
    // that a probe looks only at the cells around it (a level has thousands):
    // a grid of square buckets over the cells' rectangles, each bucket
    // listing the rectangles whose boxes reach into it.
    struct CellIndex {
        Collider* collider = nullptr;
        b2Vec2 origin{0.0f, 0.0f};  // the grid's lower left corner
        float bucket = 1;           // a bucket's side
        int cols = 0, rows = 0;
        std::vector<std::uint32_t> start;  // where each bucket's list begins in `rects`, one more at the end
        std::vector<std::uint32_t> rects;  // indices into the collider's query rectangles
        // Each query rectangle as a polygon in the body's space; none (no
        // corners) for one placed at a number that is not finite.
        std::vector<b2PolygonShape> cells;
        std::vector<b2AABB> boxes;  // each query rectangle's box in the body's space
    };
    std::vector<CellIndex> cellIndexes;
    // (Re)builds the index of a collider's query cells, or drops it.
    void indexCells(Collider& c);
    void dropCells(const Collider& c);
    // The other colliders (not tile maps) by layer, for queries: a probe
    // whose layers hold only a few of them tests those few instead of
    // walking Box2D's broad phase, whose tree the level's long outlines
    // make deep. Gathered again when `colliderChanges` has moved on: a
    // collider bound (live, a new layer, a new kind) or gone.
    std::uint64_t colliderChanges = 0;
    struct QueryLayers {
        std::uint64_t gathered = ~std::uint64_t{0};
        std::vector<Collider*> byLayer[LayerTable::kCount];
    };
    mutable QueryLayers queryLayers;
    const QueryLayers& ordinaryByLayer() const;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // Ends every contact of a collider that is switched off or changes kind.
    void endPairsOf(Collider& c);
    void collectEvents(std::vector<ContactEvent>& out);
    void deliver(const std::vector<ContactEvent>& events);
};

inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Friend access for the world's sources.
struct PhysicsWorldAccess {
    using QueryRect = Collider::QueryRect;
    static b2Body* body(const Collider& c) { return c.rb_ ? c.rb_->body_ : c.staticBody_; }
    static int layer(const Collider& c) { return c.layer_; }
    static const std::vector<b2Fixture*>& fixtures(const Collider& c) { return c.fixtures_; }
    static bool usesQueryRects(const Collider& c) { return c.usesQueryRects_; }
    static const std::vector<Collider::QueryRect>& queryRects(const Collider& c) { return c.queryRects_; }
    static void sync(Collider& c) { c.sync(); }
    static ReceiverCache& ownReceivers(Collider& c) { return c.ownReceivers_; }
    static ContactPair*& pairs(Collider& c) { return c.pairs_; }
    static bool& queued(Collider& c) { return c.queued_; }
    static bool& carried(Collider& c) { return c.carried_; }
    static std::uint32_t& order(Collider& c) { return c.order_; }
    static std::uint32_t order(const Collider& c) { return c.order_; }
    static std::uint32_t order(const Rigidbody& r) { return r.order_; }
    static bool& queued(Rigidbody& r) { return r.queued_; }
    static bool& stepping(Rigidbody& r) { return r.stepping_; }
    static std::uint32_t& order(Rigidbody& r) { return r.order_; }
    static bool restedBefore(const Rigidbody& r) { return r.restedBefore_; }
    static bool& restedBefore(Rigidbody& r) { return r.restedBefore_; }
    static bool awakeNow(const Rigidbody& r) {
        return r.body_ && r.body_->GetType() != b2_staticBody && r.body_->IsAwake();
    }
    static const std::vector<Collider*>& attached(const Rigidbody& r) { return r.attached_; }
    static bool polls(const Collider& c) { return c.pollsEveryStep(); }
    static ReceiverCache& bodyReceivers(Collider& c) { return c.bodyReceivers_; }
    static void refilter(Collider& c) { c.refilter(); }
    static b2Body* body(const Rigidbody& r) { return r.body_; }
    static void sync(Rigidbody& r) { r.syncFromTransform(); }
    static void before(Rigidbody& r) { r.beforeStep(); }
    static void after(Rigidbody& r) { r.afterStep(); }
};

}  // namespace canopy

#pragma once
// Colliders: shapes on scene objects that touch, trigger and answer queries.
// A collider moves with the nearest Rigidbody on its object or a parent;
// without one it is static ground that follows its own transform (an object
// that moves itself by setting its position keeps its collider with it).
// The collider's object's layer decides what it meets (see layers.h).
//
// Switching a collider off (setEnabled, or its object inactive) ends its
// contacts at once: exits are reported after the next step, and switching it
// on again reports every overlap anew. Shape settings may be changed at any
// time through the setters (setSize, setOffset...); the shape is rebuilt
// before the next step without ending contacts. A field written directly is
// seen at the next step only if the collider is looked at then anyway (it
// has just been switched on, or its object moved): once it has taken part
// in a step, use the setter.
// Bad settings (a size of zero, too few points) are logged with the object's
// name and leave the collider off until they are fixed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/layers.h"

class b2Body;
class b2Fixture;

namespace canopy {

class PhysicsWorld;
class Rigidbody;
class ShapeBuilder;
struct ContactPair;
struct Placement;

// Remembers which contact handlers an object's behaviours have, until its
// list of components changes. The object a cache is kept for never changes
// under it: a collider's own lasts as long as the collider, the body's is
// cleared when the collider moves to another body.
struct ReceiverCache {
    const void* object = nullptr;
    std::uint32_t version = 0;
    // Bit i: the object's component i is a behaviour with some contact
    // handler (the first 32 components; those beyond are walked one by one).
    std::uint32_t listeners = 0;
    std::uint8_t handlers = 0;
    static constexpr std::size_t kListenerBits = 32;
};

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    Vec2 offset;              // in the object's own space
    bool isTrigger = false;   // reports overlaps instead of touching solidly
    float friction = 0.4f;
    float bounciness = 0.0f;
    // Layers whose colliders this one never meets, solid or trigger: no
    // touch, no report on either side (queries still find it). A trigger
    // area that listens only for what the hero throws at it needs nothing
    // from the ground it stands on, and Box2D then keeps no contact between
    // them. Change it in play with setIgnoreLayers.
    LayerMask ignoreLayers;

    void setTrigger(bool trigger);
    // Ends the contacts with the newly ignored layers (exits after the next
    // step) and finds those with the layers met again.
    void setIgnoreLayers(LayerMask layers);
    void setOffset(Vec2 o);
    void setFriction(float f);
    void setBounciness(float b);
    // The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const { return rb_; }
    // Live and built: taking part in contacts and queries.
    bool simulated() const { return !fixtures_.empty(); }
    std::uint64_t serial() const { return serial_; }

    void onLiveChanged(bool live) override;
    void onDestroyed() override;
    void onTransformChanged() override;
    void onLayerChanged() override { onTransformChanged(); }

protected:
    // Queues the collider to be brought up to date before the next step
    // (setters call it).
    void settingsChanged();
    // Whether the shapes depend on something outside the collider that can
    // change without a setter (a tile map's cells): then it is looked at
    // every step.
    virtual bool pollsEveryStep() const { return false; }
    // Adds the collider's shapes, given where its object's space lies in the
    // body's space. Returns an empty text, or what is wrong with the settings.
    virtual std::string buildShapes(const Placement& place, ShapeBuilder& out) = 0;
    // Whether the settings the shapes were built from still hold.
    virtual bool shapeUnchanged() const = 0;
    // Remembers the current settings as built.
    virtual void keepBuiltShape() = 0;
    // The class's name for messages.
    virtual const char* kindName() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend struct PhysicsWorldAccess;

    void bind();
    void build();
    void dropFixtures();
    void destroyFixtures();
    void sync();
    // Whether the shapes built at `place` would be the ones there already.
    bool shapesStayAt(const Placement& place);
    void refilter();
    bool commonUnchanged() const;
    // Gives up the static body the collider's shapes were on.
    void leaveStaticBody();

    PhysicsWorld* world_ = nullptr;
    Rigidbody* rb_ = nullptr;
    // The static body of a collider without a Rigidbody: one shared with
    // other still colliders (shapes placed in world space), or its own once
    // its object has moved after taking part in a step, and for tile maps.
    b2Body* staticBody_ = nullptr;
    bool ownsBody_ = false;
    bool movesItself_ = false;       // moved after a step: keeps a body of its own
    std::uint64_t builtAtStep_ = 0;  // the world's step count when last built
    std::vector<b2Fixture*> fixtures_;
    std::uint64_t serial_ = 0;
    bool live_ = false;
    bool needsRebind_ = false;
    bool failed_ = false;  // the settings as built were bad; retried when they change
    bool queued_ = false;  // in the world's list to look at before the next step
    bool carried_ = false;  // queued only because its body's step moved its object
    int layer_ = 0;
    std::uint32_t order_ = 0;  // when it went live, for the world's lists
    const Transform* parent_ = nullptr;  // as bound: a new parent may bring a new body
    float place_[6] = {1, 0, 0, 1, 0, 0};  // object space to body space, as built
    Vec2 syncedPos_;
    float syncedAngle_ = 0;
    ReceiverCache ownReceivers_, bodyReceivers_;
    ContactPair* pairs_ = nullptr;  // the first of the contact pairs it is in
    // The world matrix and body pose the placement was last checked against.
    float checkedMatrix_[6] = {};
    std::uint64_t checkedChanges_ = 0;  // the transform's change count then
    Vec2 checkedBodyPos_;
    float checkedBodyAngle_ = 0;
    bool checked_ = false;
    struct Built {
        Vec2 offset;
        bool isTrigger = false;
        float friction = 0, bounciness = 0;
    } built_;

protected:
    // Tile maps are outlines for contacts but cells for queries: a query
    // inside solid ground must find it, far from any outline.
    struct QueryRect {
        Vec2 corners[4];  // in the body's space
    };
    std::vector<QueryRect> queryRects_;
    bool usesQueryRects_ = false;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;
    Vec2 size{1, 1};
    void setSize(Vec2 s);

protected:
    std::string buildShapes(const Placement& place, ShapeBuilder& out) override;
    bool shapeUnchanged() const override { return builtSize_ == size; }
    void keepBuiltShape() override { builtSize_ = size; }
    const char* kindName() const override { return "BoxCollider"; }

private:
    Vec2 builtSize_;
};

class CircleCollider : public Collider {
public:
    CircleCollider() = default;
    CircleCollider(const CircleCollider& other) = default;
    float radius = 0.5f;
    void setRadius(float r);

protected:
    std::string buildShapes(const Placement& place, ShapeBuilder& out) override;
    bool shapeUnchanged() const override { return builtRadius_ == radius; }
    void keepBuiltShape() override { builtRadius_ = radius; }
    const char* kindName() const override { return "CircleCollider"; }

private:
    float builtRadius_ = 0;
};

// A convex polygon of 3 to 8 points (concave point lists are wrapped in
// their convex hull).
class PolygonCollider : public Collider {
public:
    PolygonCollider() = default;
    PolygonCollider(const PolygonCollider& other) = default;
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    static constexpr int kMaxPoints = 8;
    void setPoints(std::vector<Vec2> p);

protected:
    std::string buildShapes(const Placement& place, ShapeBuilder& out) override;
    bool shapeUnchanged() const override { return builtPoints_ == points; }
    void keepBuiltShape() override { builtPoints_ = points; }
    const char* kindName() const override { return "PolygonCollider"; }

private:
    std::vector<Vec2> builtPoints_;
};

}  // namespace canopy

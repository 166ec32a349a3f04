#include "engine/physics/collider.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_internal.h"

namespace canopy {

namespace {
// Below this the placement is the same shape: float noise of a turning body
// must not rebuild its shapes every step.
constexpr float kPlaceTolerance = 1e-5f;

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
std::string vec(Vec2 v) { return "(" + num(v.x) + ", " + num(v.y) + ")"; }

std::string flatness(const Placement& p) {
    for (float v : {p.a, p.b, p.c, p.d, p.tx, p.ty})
        if (!std::isfinite(v)) return "the object's position, turn or scale is not a finite number";
    if (std::fabs(p.det()) < 1e-8f || p.minScale() < 1e-6f) return "the object's scale flattens it to nothing";
    return {};
}

Pose bodyPose(const b2Body& b) {
    Pose p;
    p.pos = fromB2(b.GetPosition());
    p.angle = b.GetAngle();
    p.cs = b.GetTransform().q.c;
    p.sn = b.GetTransform().q.s;
    return p;
}
}  // namespace

Collider::Collider(const Collider& o)
    : Component(o),
      offset(o.offset),
      isTrigger(o.isTrigger),
      friction(o.friction),
      bounciness(o.bounciness),
      ignoreLayers(o.ignoreLayers) {}

Collider::~Collider() {
    // Normally gone already (onDestroyed); a collider freed some other way
    // must not leave fixtures pointing at it.
    if (live_) {
        live_ = false;
        auto& impl = world_->impl();
        impl.endPairsOf(*this);
        destroyFixtures();
        if (rb_) rb_->detach(this);
        leaveStaticBody();
        eraseUnordered(impl.colliders, this);
        impl.forget(*this);
        impl.dropCells(*this);
    }
}

void Collider::onLiveChanged(bool live) {
    if (live == live_) return;
    if (live) {
        world_ = &PhysicsWorld::of(engine());
        auto& impl = world_->impl();
        if (serial_ == 0) serial_ = impl.nextSerial++;
        live_ = true;
        impl.colliders.push_back(this);
        order_ = impl.nextOrder++;
        watchTransform();
        if (pollsEveryStep()) impl.polled.push_back(this);
        impl.queue(*this);
        bind();
        return;
    }
    auto& impl = world_->impl();
    live_ = false;
    impl.endPairsOf(*this);
    if (staticBody_ && ownsBody_) {
        // The body goes with all its shapes at once: Box2D finds each shape
        // destroyed alone by walking the body's list, which costs a tile
        // layer's thousands of shapes squared.
        for (b2ContactEdge* ce = staticBody_->GetContactList(); ce; ce = ce->next) {
            ce->other->SetAwake(true);
            impl.queueBody(ce->other);
        }
        fixtures_.clear();
    } else {
        destroyFixtures();
    }
    if (rb_) rb_->detach(this);
    rb_ = nullptr;
    leaveStaticBody();
    needsRebind_ = false;
    eraseUnordered(impl.colliders, this);
    impl.forget(*this);
    impl.dropCells(*this);
}

void Collider::onDestroyed() {
    if (live_) onLiveChanged(false);
}

void Collider::onTransformChanged() {
    if (!live_) return;
    auto& impl = world_->impl();
    const bool wasQueued = queued_;
    impl.queue(*this);
    // Carried along by its body's step, and by nothing else so far.
    if (!wasQueued && rb_ && impl.writingBack == rb_) carried_ = true;
}

void Collider::settingsChanged() {
    if (live_) world_->impl().queue(*this);
}

void Collider::setOffset(Vec2 o) {
    offset = o;
    settingsChanged();
}
void Collider::setFriction(float f) {
    friction = f;
    settingsChanged();
}
void Collider::setBounciness(float b) {
    bounciness = b;
    settingsChanged();
}
void BoxCollider::setSize(Vec2 s) {
    size = s;
    settingsChanged();
}
void CircleCollider::setRadius(float r) {
    radius = r;
    settingsChanged();
}
void PolygonCollider::setPoints(std::vector<Vec2> p) {
    points = std::move(p);
    settingsChanged();
}


void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    if (!live_ || built_.isTrigger == trigger) return;
    // A collider that changes kind meets everything anew.
    world_->impl().endPairsOf(*this);
    bind();
}

void Collider::bind() {
    auto& impl = world_->impl();
    needsRebind_ = false;
    destroyFixtures();
    if (rb_) rb_->detach(this);
    rb_ = nullptr;
    bodyReceivers_ = {};
    leaveStaticBody();
    failed_ = false;
    ++impl.colliderChanges;
    layer_ = gameObject().layer;
    parent_ = transform().parent();
    if (!world_->layers().exists(layer_)) {
        logError(std::string(kindName()) + " on \"" + gameObject().name + "\": the object is on layer " +
                 std::to_string(layer_) + ", which does not exist; the collider stays off");
        built_ = {offset, isTrigger, friction, bounciness};
        keepBuiltShape();
        failed_ = true;
        return;
    }
    // The nearest simulated body on this object or above it.
    for (const Transform* t = &transform(); t && !rb_; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->body_) {
                rb_ = r;
                break;
            }
    if (rb_) {
        rb_->attach(this);
    } else {
        const Pose pose = poseOf(transform());
        if (!finite(pose)) {
            logError(std::string(kindName()) + " on \"" + gameObject().name +
                     "\": the object's position is not a finite number; the collider stays off");
            failed_ = true;
            built_ = {offset, isTrigger, friction, bounciness};
            keepBuiltShape();
            return;
        }
        if (movesItself_ || pollsEveryStep()) {
            // A collider that moves about is moved with its body; a tile
            // map's many shapes go with their body at once.
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(pose.pos);
            def.angle = pose.angle;
            staticBody_ = impl.world.CreateBody(&def);
            ownsBody_ = true;
        } else {
            staticBody_ = impl.joinSharedStatic();
        }
        syncedPos_ = pose.pos;
        syncedAngle_ = pose.angle;
    }
    build();
}

void Collider::leaveStaticBody() {
    if (!staticBody_) return;
    auto& impl = world_->impl();
    if (ownsBody_) impl.world.DestroyBody(staticBody_);
    else impl.leaveSharedStatic(staticBody_);
    staticBody_ = nullptr;
    ownsBody_ = false;
}

namespace {
struct WakeBodies : b2QueryCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) {
            f->GetBody()->SetAwake(true);
            impl->queueBody(f->GetBody());
        }
        return true;
    }
};

void wakeBodiesOver(PhysicsWorld::Impl& impl, b2World& world, const std::vector<b2Fixture*>& fixtures) {
    // Only bodies that move are woken. A world with none (a level's tile
    // layers are built before anything that moves) has nothing to look for
    // over the new shapes, which may be thousands.
    bool anyMoving = false;
    for (const b2Body* b = world.GetBodyList(); b && !anyMoving; b = b->GetNext()) anyMoving = b->GetType() != b2_staticBody;
    if (!anyMoving) return;
    WakeBodies wake;
    wake.impl = &impl;
    for (b2Fixture* f : fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&wake, f->GetAABB(i));
}
}  // namespace

void Collider::setIgnoreLayers(LayerMask layers) {
    ignoreLayers = layers;
    if (!live_ || fixtures_.empty()) return;
    refilter();
    // Box2D looks at a new pair only while one of its bodies is awake.
    b2Body* body = fixtures_.front()->GetBody();
    if (body->GetType() == b2_staticBody) {
        wakeBodiesOver(world_->impl(), *body->GetWorld(), fixtures_);
    } else {
        body->SetAwake(true);
        world_->impl().queueBody(body);
    }
}

void Collider::build() {
    b2Body* body = rb_ ? rb_->body_ : staticBody_;
    if (!body) return;
    builtAtStep_ = world_->impl().steps;
    const Placement place = placementIn(transform(), bodyPose(*body));
    checked_ = false;
    ShapeBuilder shapes;
    std::string error = flatness(place);
    if (error.empty()) error = buildShapes(place, shapes);
    if (usesQueryRects_) world_->impl().indexCells(*this);
    built_ = {offset, isTrigger, friction, bounciness};
    keepBuiltShape();
    const float p[6] = {place.a, place.b, place.c, place.d, place.tx, place.ty};
    std::copy(std::begin(p), std::end(p), place_);
    if (!error.empty()) {
        logError(std::string(kindName()) + " on \"" + gameObject().name + "\": " + error +
                 "; the collider stays off until this is fixed");
        failed_ = true;
        return;
    }
    failed_ = false;
    b2FixtureDef fd;
    fd.friction = std::max(0.0f, friction);
    fd.restitution = std::max(0.0f, bounciness);
    fd.isSensor = isTrigger;
    fd.density = isTrigger ? 0.0f : 1.0f;  // triggers weigh nothing
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    for (const ShapeBuilder::Item& it : shapes.items) {
        const auto n = static_cast<int32>(it.points.size());
        switch (it.kind) {
            case ShapeBuilder::Item::Polygon: {
                b2PolygonShape s;
                s.Set(it.points.data(), n);
                fd.shape = &s;
                fixtures_.push_back(body->CreateFixture(&fd));
                break;
            }
            case ShapeBuilder::Item::Circle: {
                b2CircleShape s;
                s.m_p = it.points[0];
                s.m_radius = it.radius;
                fd.shape = &s;
                fixtures_.push_back(body->CreateFixture(&fd));
                break;
            }
            case ShapeBuilder::Item::Loop: {
                b2ChainShape s;
                s.CreateLoop(it.points.data(), n);
                fd.shape = &s;
                fixtures_.push_back(body->CreateFixture(&fd));
                break;
            }
            case ShapeBuilder::Item::Chain: {
                b2ChainShape s;
                s.CreateChain(it.points.data(), n, it.before, it.after);
                fd.shape = &s;
                fixtures_.push_back(body->CreateFixture(&fd));
                break;
            }
        }
    }
    if (rb_) rb_->applyMass();
    // Box2D updates a contact only while one of its bodies is awake, so a
    // sleeping body would never meet a static shape that appears around it
    // (spikes coming out under a hero standing still): wake what it covers.
    if (body->GetType() == b2_staticBody) wakeBodiesOver(world_->impl(), *body->GetWorld(), fixtures_);
    else world_->impl().queueBody(body);
}

namespace {
// Whether a fixture already has exactly the shape an item describes.
bool sameShape(const b2Fixture& f, const ShapeBuilder::Item& it) {
    if (it.kind == ShapeBuilder::Item::Polygon && f.GetType() == b2Shape::e_polygon) {
        // Box2D orders a polygon's corners itself, so a mirrored list of the
        // same corners gives the same polygon.
        b2PolygonShape made;
        made.Set(it.points.data(), static_cast<int32>(it.points.size()));
        const auto& had = *static_cast<const b2PolygonShape*>(f.GetShape());
        if (made.m_count != had.m_count || made.m_radius != had.m_radius) return false;
        for (int32 i = 0; i < made.m_count; ++i)
            if (!(made.m_vertices[i] == had.m_vertices[i])) return false;
        return true;
    }
    if (it.kind == ShapeBuilder::Item::Circle && f.GetType() == b2Shape::e_circle) {
        const auto& had = *static_cast<const b2CircleShape*>(f.GetShape());
        return had.m_p == it.points[0] && had.m_radius == it.radius;
    }
    return false;  // outlines are rebuilt
}
}  // namespace

bool Collider::shapesStayAt(const Placement& place) {
    if (usesQueryRects_ || fixtures_.empty() || !flatness(place).empty()) return false;
    ShapeBuilder shapes;
    if (!buildShapes(place, shapes).empty() || shapes.items.size() != fixtures_.size()) return false;
    for (std::size_t i = 0; i < fixtures_.size(); ++i)
        if (!sameShape(*fixtures_[i], shapes.items[i])) return false;
    return true;
}

void Collider::destroyFixtures() {
    b2Body* body = rb_ ? rb_->body_ : staticBody_;
    if (body) {
        // Whatever rested on these shapes must notice they are gone.
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
            const b2Contact* c = ce->contact;
            if (colliderOf(c->GetFixtureA()) == this || colliderOf(c->GetFixtureB()) == this) {
                ce->other->SetAwake(true);
                world_->impl().queueBody(ce->other);
            }
        }
        for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
        world_->impl().queueBody(body);
    }
    fixtures_.clear();
    if (rb_) rb_->applyMass();
}

void Collider::dropFixtures() { fixtures_.clear(); }

void Collider::refilter() {
    for (b2Fixture* f : fixtures_) f->Refilter();
}

bool Collider::commonUnchanged() const {
    return built_.offset == offset && built_.friction == friction && built_.bounciness == bounciness;
}

void Collider::sync() {
    if (!live_) return;
    if (built_.isTrigger != isTrigger) {
        setTrigger(isTrigger);
        return;
    }
    if (needsRebind_ || layer_ != gameObject().layer || parent_ != transform().parent() || !commonUnchanged() ||
        !shapeUnchanged()) {
        bind();
        return;
    }
    if (failed_) return;
    // Moved only by its body's step: the shapes sit where they were in the
    // body's space.
    if (carried_) {
        carried_ = false;
        return;
    }
    // Nothing moved since the last look: the shapes are where they were. A
    // body that moves writes its object's transform, so an unchanged count
    // also means an unchanged body.
    const std::uint64_t changes = transform().changeCount();
    if (checked_ && changes == checkedChanges_) return;
    const Affine& w = transform().localToWorld();
    const float m[6] = {w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.t.x, w.t.y};
    const b2Body* body = rb_ ? rb_->body_ : staticBody_;
    if (!body) return;
    const Vec2 bp = fromB2(body->GetPosition());
    const float ba = body->GetAngle();
    if (checked_ && std::equal(std::begin(m), std::end(m), checkedMatrix_) && bp == checkedBodyPos_ &&
        ba == checkedBodyAngle_)
        return;
    Pose pose;  // a shared body's: the origin, unturned
    bool shared = false;
    if (staticBody_ && ownsBody_) {
        pose = poseOf(transform());
        if (!finite(pose)) return;  // left where it was until it has a place again
        if (pose.pos != syncedPos_ || pose.angle != syncedAngle_) {
            staticBody_->SetTransform(toB2(pose.pos), pose.angle);
            syncedPos_ = pose.pos;
            syncedAngle_ = pose.angle;
        }
    } else if (staticBody_) {
        shared = true;
        if (!finite(poseOf(transform(), false))) return;
    } else if (rb_ && rb_->body_) {
        pose = bodyPose(*rb_->body_);
    } else {
        return;
    }
    const Placement place = placementIn(transform(), pose);
    const float p[6] = {place.a, place.b, place.c, place.d, place.tx, place.ty};
    // On a shared body the shapes are the placement, so any change counts.
    bool moved = false;
    for (int i = 0; i < 6 && !moved; ++i) moved = shared ? p[i] != place_[i] : std::fabs(p[i] - place_[i]) > kPlaceTolerance;
    if (moved) {
        // A mirror or turn that leaves every shape as it was (a box centred
        // on an enemy that turns round) keeps the shapes, and with them
        // Box2D's contacts; anything else is built anew. A still collider
        // that moves after taking part in a step moves about: it takes a
        // body of its own to be moved with (before its first step it is
        // simply built again where it now is).
        if (shapesStayAt(place)) {
            std::copy(std::begin(p), std::end(p), place_);
        } else if (shared && world_->impl().steps != builtAtStep_) {
            movesItself_ = true;
            bind();
            return;
        } else {
            destroyFixtures();
            build();
        }
    }
    std::copy(std::begin(m), std::end(m), checkedMatrix_);
    checkedBodyPos_ = fromB2(body->GetPosition());
    checkedBodyAngle_ = body->GetAngle();
    checkedChanges_ = transform().changeCount();
    checked_ = true;
}

// ---- shapes ----------------------------------------------------------------

std::string BoxCollider::buildShapes(const Placement& place, ShapeBuilder& out) {
    if (!(size.x > 0 && size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
        return "size " + vec(size) + " must be above zero in both directions";
    const Vec2 h = size * 0.5f;
    return out.polygon({place.apply(offset + Vec2{-h.x, -h.y}), place.apply(offset + Vec2{h.x, -h.y}),
                        place.apply(offset + Vec2{h.x, h.y}), place.apply(offset + Vec2{-h.x, h.y})});
}

std::string CircleCollider::buildShapes(const Placement& place, ShapeBuilder& out) {
    if (!(radius > 0) || !std::isfinite(radius)) return "radius " + num(radius) + " must be above zero";
    return out.circle(place.apply(offset), radius * place.maxScale());
}

std::string PolygonCollider::buildShapes(const Placement& place, ShapeBuilder& out) {
    if (points.size() < 3 || points.size() > static_cast<size_t>(kMaxPoints))
        return "a polygon takes 3 to " + std::to_string(kMaxPoints) + " points, this one has " +
               std::to_string(points.size());
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) pts.push_back(place.apply(offset + p));
    return out.polygon(pts);
}

CANOPY_REFLECT(Collider) {
    t.field("offset", &Collider::offset)
        .field("isTrigger", &Collider::isTrigger)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("ignoreLayers", &Collider::ignoreLayers);
}
CANOPY_REFLECT(BoxCollider) { t.base<Collider>().field("size", &BoxCollider::size); }
CANOPY_REFLECT(CircleCollider) { t.base<Collider>().field("radius", &CircleCollider::radius); }
CANOPY_REFLECT(PolygonCollider) { t.base<Collider>().field("points", &PolygonCollider::points); }

}  // namespace canopy

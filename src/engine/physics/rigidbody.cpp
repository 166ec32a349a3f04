/*
 * Ties a Box2D body to its object's transform, in both directions. Going live builds the body from
 * the transform and the pending velocities; going off destroys it and stores the velocities again,
 * so motion outlives the body. Settings are plain fields, compared with the copy last sent to
 * Box2D, and only differences are passed on. Around a step, syncFromTransform() takes in moves
 * made by game code, beforeStep() notes where drawing starts from, and afterStep() writes the
 * result to the transform and records it, so the next sync does not take it for a move.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_internal.h"

namespace canopy {

namespace {
// Degrees per radian: public angles and turning speeds are in degrees, Box2D's in radians.
// Multiply on the way out and divide on the way in, so 180 / kDeg is about 3.1416.
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
// A move of the transform by more than this between two steps is a jump
// (a respawn), not motion: drawing does not glide across it.
constexpr float kJumpDistance = 2.0f;

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

// Copies the settings only. The body pointer must stay behind, as both destructors would otherwise
// release the same b2Body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : DrawPositionSource(o),
      bodyType(o.bodyType),
      mass(o.mass),
      gravityScale(o.gravityScale),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      constraints(o.constraints),
      interpolate(o.interpolate),
      continuous(o.continuous) {}

Rigidbody::~Rigidbody() { release(); }

void Rigidbody::onLiveChanged(bool live) {
    if (live) create();
    else release();
}

void Rigidbody::onDestroyed() { release(); }

// Does nothing if the body exists already. The body is made even when the layer is unknown; that
// case is only reported.
void Rigidbody::create() {
    if (body_) return;
    world_ = &PhysicsWorld::of(engine());
    auto& impl = world_->impl();
    if (!world_->layers().exists(gameObject().layer))
        logError("Rigidbody on \"" + gameObject().name + "\": the object is on layer " +
                 std::to_string(gameObject().layer) + ", which does not exist; its colliders stay off");
    Pose pose = poseOf(transform());
    if (!finite(pose)) {
        logError("Rigidbody on \"" + gameObject().name + "\": the object's position is not a finite number; "
                 "the body starts at the origin");
        pose = Pose{};
    }
    // The setters refuse such numbers, but summed impulses can still overflow while there is no
    // body.
    if (!finite(pendingVelocity_)) pendingVelocity_ = {};
    if (!std::isfinite(pendingAngular_)) pendingAngular_ = 0;
    b2BodyDef def;
    def.type = toB2(bodyType);
    def.position = canopy::toB2(pose.pos);
    def.angle = pose.angle;
    def.linearVelocity = canopy::toB2(pendingVelocity_);
    def.angularVelocity = pendingAngular_ / kDeg;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = impl.world.CreateBody(&def);
    // Synced, previous and current place all start at the same pose, so drawOffset() is zero at
    // first and nothing glides in from an earlier body's place.
    syncedPos_ = pose.pos;
    syncedAngle_ = pose.angle;
    prevPos_ = currPos_ = pose.pos;
    currAngle_ = pose.angle;
    frozenAt_ = pose.pos;
    // Forced, because applied_ may still describe an earlier body while this one has Box2D's
    // defaults.
    applySettings(true);
    // Force gathered before the body existed is handed over once, then cleared so that a later
    // create() does not repeat it.
    if (pendingForce_ != Vec2{}) body_->ApplyForceToCenter(canopy::toB2(pendingForce_), true);
    pendingForce_ = {};
    impl.bodies.push_back(this);
    order_ = impl.nextOrder++;
    watchTransform();
    impl.queue(*this);
    // Colliders below that moved with a body further up (or were static)
    // now move with this one.
    for (Collider* c : gameObject().getComponentsInChildren<Collider>()) {
        // Only colliders whose own upward search gives this body are bound; one that belongs to
        // another Rigidbody below keeps it.
        if (c->live_ && c->rb_ != this && c->gameObject().getComponentInParent<Rigidbody>() == this) c->bind();
    }
}

// Reached from going off, from destruction and from the destructor; whichever comes first does the
// work and the others find body_ null.
void Rigidbody::release() {
    if (!body_) return;
    auto& impl = world_->impl();
    // Read before the body goes. create() starts the next body with these, so switching off and on
    // keeps the motion: pi radians per second is kept as 180 and turned back.
    pendingVelocity_ = fromB2(body_->GetLinearVelocity());
    pendingAngular_ = body_->GetAngularVelocity() * kDeg;
    // The colliders find their new place before the next step; until then
    // they take no part. Their contacts are counted down as the body goes.
    auto attached = std::move(attached_);
    // A moved-from vector is not promised to be empty. The loop runs over the local list, which
    // detach() cannot change under it.
    attached_.clear();
    for (Collider* c : attached) {
        // Must come before DestroyBody, which frees the body's fixtures and would leave the
        // colliders holding dead pointers.
        c->dropFixtures();
        c->rb_ = nullptr;
        c->needsRebind_ = true;
        impl.queue(*c);
    }
    std::erase(impl.bodies, this);
    // Walk the contacts before DestroyBody frees them. A neighbour that fell asleep leaning on
    // this body would not start to move by itself once the support is gone.
    for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
        ce->other->SetAwake(true);
        impl.queueBody(ce->other);
    }
    body_->GetUserData().pointer = 0;  // the contacts ended on the way out are no longer ours
    impl.world.DestroyBody(body_);
    impl.forget(*this);
    // From here on the getters answer from the pending values or the transform.
    body_ = nullptr;
}

// A collider is listed once however often it is attached, so release() handles it once and one
// detach() removes it.
void Rigidbody::attach(Collider* c) {
    if (std::find(attached_.begin(), attached_.end(), c) == attached_.end()) attached_.push_back(c);
}
void Rigidbody::detach(Collider* c) { std::erase(attached_, c); }

// applied_ holds what Box2D was last given. syncFromTransform() calls this too, so a field written
// directly, without its setter, still reaches the body.
void Rigidbody::applySettings(bool force) {
    if (!body_) return;
    if (force || applied_.bodyType != bodyType) {
        body_->SetType(toB2(bodyType));
        applied_.bodyType = bodyType;
        force = true;  // SetType recomputes the mass
    }
    if (force || applied_.mass != mass) {
        applied_.mass = mass;
        applyMass();
    }
    if (force || applied_.gravityScale != gravityScale) body_->SetGravityScale(applied_.gravityScale = gravityScale);
    if (force || applied_.linearDrag != linearDrag) body_->SetLinearDamping(applied_.linearDrag = std::max(0.0f, linearDrag));
    if (force || applied_.angularDrag != angularDrag)
        body_->SetAngularDamping(applied_.angularDrag = std::max(0.0f, angularDrag));
    // Box2D sweeps moving bodies against static ones anyway; the bullet flag adds sweeping against
    // other dynamic bodies.
    if (force || applied_.continuous != continuous) body_->SetBullet(applied_.continuous = continuous);
    if (force || applied_.constraints != constraints) {
        // The old flags tell which axes were already held. Those keep their place and a newly
        // frozen one takes the body's: with x held at 3 and the body at (3, 5), adding y holds (3,
        // 5) without reading x again.
        const Constraints before = applied_.constraints;
        applied_.constraints = constraints;
        const bool fixedRotation = has(constraints, Constraints::FreezeRotation);
        if (body_->IsFixedRotation() != fixedRotation) {
            // Box2D recomputes the mass from the shapes when this changes,
            // which would drop the designer's mass.
            body_->SetFixedRotation(fixedRotation);
            applyMass();
        }
        const Vec2 p = fromB2(body_->GetPosition());
        if (force || !has(before, Constraints::FreezePositionX)) frozenAt_.x = p.x;
        if (force || !has(before, Constraints::FreezePositionY)) frozenAt_.y = p.y;
        holdFrozenAxes();
    }
}

// Box2D takes mass data for dynamic bodies only. A body that turns dynamic later gets its mass
// then, as a type change in applySettings() forces everything after it.
void Rigidbody::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    float m = mass;
    // Written as !(m > 0) so that a NaN is caught as well. The error is logged once, until
    // setMass() is called.
    if (!(m > 0) || !std::isfinite(m)) {
        if (!massWarned_)
            logError("Rigidbody on \"" + gameObject().name + "\": mass must be above 0, it is " + std::to_string(mass) +
                     "; using 1");
        massWarned_ = true;
        m = 1.0f;
    }
    // Box2D gives the solid fixtures' mass and inertia at density 1; keep
    // their spread and scale them to the designer's mass.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    if (md.mass > 0) {
        // Box2D's inertia is about the body's origin, so the part due to the centre's offset is
        // taken off, the rest scaled, and the offset part added for the new mass. From mass 4,
        // inertia 6 and squared offset 1 to mass 2: 6 - 4 = 2 about the centre, then 2 * 0.5 + 2 *
        // 1 = 3.
        const float c2 = b2Dot(md.center, md.center);
        const float centred = md.I - md.mass * c2;
        md.I = centred * (m / md.mass) + m * c2;
    } else {
        // No solid fixtures: the mass sits at the origin, and with zero inertia contacts and
        // torques cannot turn the body.
        md.center.SetZero();
        md.I = 0;
    }
    // Set only now, as the scaling above needs the old mass.
    md.mass = m;
    body_->SetMassData(&md);
}

void Rigidbody::touch() {
    if (body_) world_->impl().queue(*this);
}

// afterStep() moves the transform itself; without the writingBack test each such write would queue
// the body again.
void Rigidbody::onTransformChanged() {
    if (body_ && world_->impl().writingBack != this) touch();
}

// The setters share this pattern: store the field, pass the difference on, queue the body. Without
// a body only the field changes, and create() applies it.
void Rigidbody::setBodyType(BodyType type) {
    bodyType = type;
    applySettings(false);
    touch();
}
void Rigidbody::setMass(float m) {
    mass = m;
    massWarned_ = false;
    applySettings(false);
    touch();
}
void Rigidbody::setGravityScale(float s) {
    gravityScale = s;
    applySettings(false);
    touch();
}
void Rigidbody::setConstraints(Constraints c) {
    constraints = c;
    applySettings(false);
    touch();
}
void Rigidbody::setLinearDrag(float d) {
    linearDrag = d;
    applySettings(false);
    touch();
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag = d;
    applySettings(false);
    touch();
}
void Rigidbody::setContinuous(bool on) {
    continuous = on;
    applySettings(false);
    touch();
}
// Changes the rotation flag alone and keeps frozen axes. Going through setConstraints() also
// restores the mass, which Box2D recomputes when fixed rotation changes.
void Rigidbody::setFreezeRotation(bool on) {
    const int bits = static_cast<int>(constraints);
    const int rot = static_cast<int>(Constraints::FreezeRotation);
    setConstraints(static_cast<Constraints>(on ? bits | rot : bits & ~rot));
}

Vec2 Rigidbody::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(Vec2 v) {
    if (!finite(v)) return;  // a broken number must not poison the simulation
    // A frozen axis takes no speed: with x frozen, (3, 4) becomes (0, 4).
    if (has(constraints, Constraints::FreezePositionX)) v.x = 0;
    if (has(constraints, Constraints::FreezePositionY)) v.y = 0;
    if (body_) body_->SetLinearVelocity(canopy::toB2(v));
    else pendingVelocity_ = v;
    touch();
}

float Rigidbody::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDeg : pendingAngular_; }

void Rigidbody::setAngularVelocity(float dps) {
    if (!std::isfinite(dps)) return;
    if (body_) body_->SetAngularVelocity(dps / kDeg);
    else pendingAngular_ = dps;
    touch();
}

void Rigidbody::addForce(Vec2 f) {
    if (!finite(f)) return;
    // A sleeping body ignores forces unless woken.
    if (body_) body_->ApplyForceToCenter(canopy::toB2(f), true);
    else pendingForce_ += f;
    touch();
}

void Rigidbody::addImpulse(Vec2 impulse) {
    if (!finite(impulse)) return;
    // Frozen axes are not filtered here; beforeStep() clears their speed. Without a body the
    // impulse becomes velocity at once, so 10 at mass 2 adds 5, and the lower bound keeps a zero
    // mass from dividing by zero.
    if (body_) body_->ApplyLinearImpulseToCenter(canopy::toB2(impulse), true);
    else pendingVelocity_ += impulse / std::max(mass, 1e-6f);
    touch();
}

// While there is a body this is the body's place: a transform just moved by game code shows here
// only after syncFromTransform().
Vec2 Rigidbody::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position2D(); }
// The body's angle is not wrapped, so after a turn and a quarter this gives 450.
float Rigidbody::rotation() const { return body_ ? body_->GetAngle() * kDeg : transform().eulerAngles().z; }
bool Rigidbody::isAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody::wakeUp() {
    if (body_) body_->SetAwake(true);
    touch();
}

// Offset from the current position back towards the previous one. From x = 1 to x = 2 with alpha
// 0.25 it is -0.75, which draws at 1.25; alpha 1 gives no offset.
Vec2 Rigidbody::drawOffset(float alpha) const {
    if (!interpolate || !body_) return {};
    return (prevPos_ - currPos_) * (1.0f - std::clamp(alpha, 0.0f, 1.0f));
}

// ---- the step --------------------------------------------------------------

void Rigidbody::syncFromTransform() {
    if (!body_) return;
    applySettings(false);
    const std::uint64_t changes = transform().changeCount();
    // The checks run from cheap to costly: the change counter, then the matrix, then the pose
    // worked out from it.
    if (changes == syncedChanges_) return;
    syncedChanges_ = changes;
    const Affine& w = transform().localToWorld();
    const float m[6] = {w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.t.x, w.t.y};
    // Only the x and y parts are compared, so a move along z alone never reaches the body.
    if (std::equal(std::begin(m), std::end(m), syncedMatrix_)) return;
    std::copy(std::begin(m), std::end(m), syncedMatrix_);
    const Pose pose = poseOf(transform(), false);
    // A change of scale alters the matrix but can leave the pose as it was; the body is then not
    // disturbed.
    if (pose.pos == syncedPos_ && pose.angle == syncedAngle_) return;
    if (!finite(pose)) {
        if (!poseWarned_)
            logError("Rigidbody on \"" + gameObject().name +
                     "\": the object was moved to a position that is not a finite number; the body stays where it was");
        // Stays set until a finite pose arrives, so a run of broken positions is logged once.
        poseWarned_ = true;
        syncedPos_ = pose.pos;
        syncedAngle_ = pose.angle;
        return;
    }
    // Game code moved the object: the body goes where it was put.
    jumped_ = distance(pose.pos, currPos_) > kJumpDistance;
    poseWarned_ = false;
    body_->SetTransform(canopy::toB2(pose.pos), pose.angle);
    // A sleeping body is not simulated and would hang in the air where it was put.
    body_->SetAwake(true);
    syncedPos_ = pose.pos;
    syncedAngle_ = pose.angle;
    // The frozen place moves along; otherwise holdFrozenAxes() would pull the body back to the old
    // one after the step.
    if (has(constraints, Constraints::FreezePositionX)) frozenAt_.x = pose.pos.x;
    if (has(constraints, Constraints::FreezePositionY)) frozenAt_.y = pose.pos.y;
}

// The body must exist: neither this nor afterStep() checks for null.
void Rigidbody::beforeStep() {
    restedBefore_ = !body_->IsAwake() || body_->GetType() == b2_staticBody;
    if (!body_->IsAwake()) {  // asleep: nothing moves, nothing to hold
        prevPos_ = currPos_;
        return;
    }
    const Vec2 p = fromB2(body_->GetPosition());
    // Drawing glides from the last position unless the object jumped. Moved from x = 1 to x = 2 it
    // starts at 1; moved to x = 5, beyond kJumpDistance, it starts at 5.
    prevPos_ = jumped_ ? p : currPos_;
    jumped_ = false;
    if (static_cast<int>(constraints) & static_cast<int>(Constraints::FreezePosition)) {
        // Clears what impulses put on a frozen axis, so the solver does not start with it;
        // holdFrozenAxes() undoes what the step itself adds.
        b2Vec2 v = body_->GetLinearVelocity();
        if (has(constraints, Constraints::FreezePositionX)) v.x = 0;
        if (has(constraints, Constraints::FreezePositionY)) v.y = 0;
        body_->SetLinearVelocity(v);
    }
}

void Rigidbody::holdFrozenAxes() {
    if (!body_ || !(static_cast<int>(constraints) & static_cast<int>(Constraints::FreezePosition))) return;
    b2Vec2 p = body_->GetPosition();
    b2Vec2 v = body_->GetLinearVelocity();
    const b2Vec2 before = p;
    if (has(constraints, Constraints::FreezePositionX)) {
        p.x = frozenAt_.x;
        v.x = 0;
    }
    if (has(constraints, Constraints::FreezePositionY)) {
        p.y = frozenAt_.y;
        v.y = 0;
    }
    // SetTransform also updates the shapes in the broad phase, so it is skipped when the body did
    // not drift.
    if (p != before) body_->SetTransform(p, body_->GetAngle());
    body_->SetLinearVelocity(v);
}

void Rigidbody::afterStep() {
    if (body_->GetType() == b2_staticBody) return;
    holdFrozenAxes();
    const Vec2 p = fromB2(body_->GetPosition());
    const float angle = body_->GetAngle();
    // A body that did not move leaves its transform untouched, which spares change notices and the
    // next sync.
    if (p == currPos_ && angle == currAngle_) return;
    currPos_ = p;
    Transform& t = transform();
    // Has to be cleared again on every way out from here, or later moves of this object would go
    // unnoticed.
    world_->impl().writingBack = this;
    // The object's angle as last synced still holds if nothing changed it
    // since (a move alone leaves it too): no need to work it out again.
    const bool unchanged = t.changeCount() == syncedChanges_;
    // This raises the change counter, so the comparison above must come first. The object's z is
    // kept, as the body knows only x and y.
    t.setPosition({p, t.position().z});
    const bool turned = angle != currAngle_ && !freezeRotation();
    if (turned) {
        // Turn the local z angle by the body's turn; under a half turn about
        // x or y the z axis points away and the turn goes the other way.
        const float was = unchanged ? syncedAngle_ : poseOf(t, false).angle;
        Vec3 e = t.localEulerAngles();
        float sign = 1.0f;
        // Without a parent or a tilt the z axis points forward and the matrix is not needed. After
        // a half turn about x the entries are 1 and -1, the determinant is -1, and the sign flips.
        if (t.parent() || e.x != 0 || e.y != 0) {
            const Affine r = t.worldRotation();
            sign = r.m[0][0] * r.m[1][1] - r.m[0][1] * r.m[1][0] < 0 ? -1.0f : 1.0f;
        }
        // The object's angle is read back within a half turn either way,
        // the body's is not: a body turned past a half turn would otherwise
        // add a whole turn to the object every step, and the growing number
        // would lose the precision its shapes are placed with.
        float turn = angle - was;
        if (turn > b2_pi) turn -= 2.0f * b2_pi;
        else if (turn < -b2_pi) turn += 2.0f * b2_pi;
        e.z += sign * turn * kDeg;
        t.setLocalEulerAngles(e);
    }
    currAngle_ = angle;
    const Affine& w = t.localToWorld();
    // Read back rather than taken from p: under a parent, rounding may give a slightly different
    // number, and syncFromTransform() compares exactly.
    syncedPos_ = {w.t.x, w.t.y};
    // A move alone leaves the matrix's turn as it was, and so the angle read
    // from it.
    if (turned || !unchanged) syncedAngle_ = poseOf(t, false).angle;
    const float m[6] = {w.m[0][0], w.m[0][1], w.m[1][0], w.m[1][1], w.t.x, w.t.y};
    std::copy(std::begin(m), std::end(m), syncedMatrix_);
    // Taken after the last write, so the next sync stops at its first check unless someone else
    // changes the transform.
    syncedChanges_ = t.changeCount();
    world_->impl().writingBack = nullptr;
}

// ---- data ------------------------------------------------------------------

namespace {
constexpr std::pair<const char*, BodyType> kBodyTypes[] = {
    {"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}};
// Used for reading names only; constraints are written as a number.
constexpr std::pair<const char*, Constraints> kConstraints[] = {
    {"None", Constraints::None},
    {"FreezePositionX", Constraints::FreezePositionX},
    {"FreezePositionY", Constraints::FreezePositionY},
    {"FreezePosition", Constraints::FreezePosition},
    {"FreezeRotation", Constraints::FreezeRotation},
    {"FreezeAll", Constraints::FreezeAll}};
}  // namespace

// A value outside the table is written as its number.
Json FieldTraits<BodyType>::toJson(BodyType t) {
    for (auto& [n, v] : kBodyTypes)
        if (v == t) return n;
    return static_cast<int>(t);
}

void FieldTraits<BodyType>::fromJson(BodyType& t, const Json& j, FieldContext&) {
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v < 0 || v > 2) throw FieldError("a body type is 0 (Dynamic), 1 (Kinematic) or 2 (Static), got " + j.dump());
        t = static_cast<BodyType>(v);
        return;
    }
    // An unknown name falls through to the same error as a value of the wrong kind, and t keeps
    // its old value.
    if (j.is_string())
        for (auto& [n, v] : kBodyTypes)
            if (j.get<std::string>() == n) {
                t = v;
                return;
            }
    throw FieldError("a body type is \"Dynamic\", \"Kinematic\" or \"Static\", got " + j.dump());
}

Json FieldTraits<Constraints>::toJson(Constraints c) { return static_cast<int>(c); }

void FieldTraits<Constraints>::fromJson(Constraints& c, const Json& j, FieldContext&) {
    // Gives the flag bits of one name. Array entries go through here as well, so a number inside
    // an array is refused.
    auto one = [](const Json& e) -> int {
        if (e.is_string())
            for (auto& [n, v] : kConstraints)
                if (e.get<std::string>() == n) return static_cast<int>(v);
        throw FieldError("unknown constraint " + e.dump() +
                         " (use None, FreezePositionX, FreezePositionY, FreezePosition, FreezeRotation, FreezeAll)");
    };
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v < 0 || v > 7) throw FieldError("constraints are flags from 0 to 7, got " + j.dump());
        c = static_cast<Constraints>(v);
    } else if (j.is_string()) {
        c = static_cast<Constraints>(one(j));
    } else if (j.is_array()) {
        // Names are joined by OR, so repeats do no harm and an empty array freezes nothing. c is
        // set only after every entry was accepted.
        int bits = 0;
        for (const Json& e : j) bits |= one(e);
        c = static_cast<Constraints>(bits);
    } else {
        throw FieldError("constraints are a number, a name or an array of names, got " + j.dump());
    }
}

// The same eight settings the copy constructor takes; a new one belongs in both. Velocities and
// pending forces are not among them.
CANOPY_REFLECT(Rigidbody) {
    t.field("bodyType", &Rigidbody::bodyType)
        .field("mass", &Rigidbody::mass)
        .field("gravityScale", &Rigidbody::gravityScale)
        .field("linearDrag", &Rigidbody::linearDrag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("constraints", &Rigidbody::constraints)
        .field("interpolate", &Rigidbody::interpolate)
        .field("continuous", &Rigidbody::continuous);
}

}  // namespace canopy

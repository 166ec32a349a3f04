#pragma once
// A physics body on a scene object. The colliders on its object and on
// child objects without a body of their own move with it. A dynamic body is
// moved by the simulation and writes its position (and rotation, unless
// frozen) back to the transform after every step; a kinematic one moves only
// by its velocity; both follow their transform when game code moves it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/draw_position.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

class b2Body;

namespace canopy {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// Frozen axes. Setting constraints replaces the whole set, rotation included.
enum class Constraints : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool has(Constraints set, Constraints c) { return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c); }

// In data, a body type is "Dynamic", "Kinematic", "Static" or its number.
template <>
struct FieldTraits<BodyType> {
    static const char* typeName() { return "body type"; }
    static Json toJson(BodyType t);
    static void fromJson(BodyType& t, const Json& j, FieldContext&);
};
// Constraints are a number (the flags), one name ("FreezePositionX",
// "FreezeRotation", "None"...) or an array of names.
template <>
struct FieldTraits<Constraints> {
    static const char* typeName() { return "constraints"; }
    static Json toJson(Constraints c);
    static void fromJson(Constraints& c, const Json& j, FieldContext&);
};

class Rigidbody : public DrawPositionSource {
public:
    Rigidbody() = default;
    // Copies the settings; the copy gets a body of its own when it goes live.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Designer values. The setters below take effect at once. Writing a
    // field directly takes effect at the next step while the body is awake
    // (or has just been switched on); a sleeping body is not looked at, so
    // use the setters there.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    Constraints constraints = Constraints::None;
    bool interpolate = true;   // offer a smoothed position for drawing
    bool continuous = false;   // sweep fast bodies so they do not tunnel

    void setBodyType(BodyType type);
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }
    void setMass(float m);
    void setGravityScale(float s);
    void setConstraints(Constraints c);
    bool freezeRotation() const { return has(constraints, Constraints::FreezeRotation); }
    void setFreezeRotation(bool on);
    void setLinearDrag(float d);
    void setAngularDrag(float d);
    void setContinuous(bool on);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // A continuous force, applied over the next physics step only: the
    // velocity changes by force / mass * step time.
    void addForce(Vec2 force);
    // An instant change of momentum: the velocity changes by impulse / mass.
    void addImpulse(Vec2 impulse);
    Vec2 position() const;
    float rotation() const;  // degrees about z
    bool isAwake() const;
    void wakeUp();

    // The colliders that move with this body.
    const std::vector<Collider*>& attachedColliders() const { return attached_; }
    bool simulated() const { return body_ != nullptr; }

    Vec2 drawOffset(float alpha) const override;

    // Hooks.
    void onLiveChanged(bool live) override;
    void onDestroyed() override;
    void onTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend struct PhysicsWorldAccess;

    void create();
    void release();
    void applySettings(bool force);
    void applyMass();
    void syncFromTransform();
    void beforeStep();
    void afterStep();
    void holdFrozenAxes();
    void attach(Collider* c);
    void detach(Collider* c);

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> attached_;
    // What the body was last given, to notice direct writes to the fields.
    struct Applied {
        BodyType bodyType = BodyType::Dynamic;
        float mass = 0, gravityScale = 0, linearDrag = 0, angularDrag = 0;
        Constraints constraints = Constraints::None;
        bool continuous = false;
    } applied_;
    Vec2 frozenAt_;
    // Pose of the transform as last synced, to notice game code moving it.
    Vec2 syncedPos_;
    float syncedAngle_ = 0;
    float syncedMatrix_[6] = {};  // the world matrix those were read from
    std::uint64_t syncedChanges_ = 0;  // the transform's change count then (0: never looked)
    bool jumped_ = false;
    Vec2 prevPos_, currPos_;
    float currAngle_ = 0;
    // Kept until the body exists.
    Vec2 pendingVelocity_;
    Vec2 pendingForce_;
    float pendingAngular_ = 0;
    bool massWarned_ = false;
    bool poseWarned_ = false;
    // The world's lists (see PhysicsWorld::Impl).
    bool queued_ = false;        // to be synced before the next step
    bool stepping_ = false;      // looked at before and after each step
    bool restedBefore_ = false;  // asleep (or static) when this step began
    std::uint32_t order_ = 0;    // when it went live
    // Queues the body for the next sync (and its step).
    void touch();
};

}  // namespace canopy

#pragma once
// The 2D physics world: one per engine, stepped at every physics step after
// the behaviours' own physics steps. It owns the simulation (Box2D, hidden
// from game code), keeps bodies and colliders in step with their objects'
// transforms, reports contacts to behaviours once the step is over, and
// answers overlap and line queries against layer masks.
//
// World units are metres; gravity is (0, -9.81) unless set.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/physics/layers.h"

namespace canopy {

class Collider;
class Engine;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;   // from the start, world units
    float fraction = 0;   // of the way from start to end
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, added on first use.
    static PhysicsWorld& of(Engine& engine);

    // The names of the physics layers, filled from the scene list.
    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    // Whether trigger colliders count in overlap and line queries.
    bool queriesHitTriggers = true;

    // Collision matrix: whether the solid colliders of two layers touch. All
    // pairs touch at first. Triggers are not kept apart by it: a trigger
    // reports whatever enters it, on any layer. The named form logs and
    // returns false for an unknown name.
    bool setLayerCollision(std::string_view layerA, std::string_view layerB, bool collide);
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // Queries see colliders as they were placed at the last physics step (or
    // the last syncTransforms), plus any switched on since. Results come in a
    // fixed order: the single forms give the first of the All forms.
    // The rectangle spans the two corners, axis-aligned.
    Collider* overlapArea(Vec2 cornerA, Vec2 cornerB, LayerMask mask = LayerMask::everything()) const;
    std::vector<Collider*> overlapAreaAll(Vec2 cornerA, Vec2 cornerB, LayerMask mask = LayerMask::everything()) const;
    Collider* overlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::everything()) const;
    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, LayerMask mask = LayerMask::everything()) const;
    Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::everything()) const;
    // Whether anything overlaps, for probes: the answer of the single forms
    // (not null), found without listing or ordering what is there.
    bool anyOverlapArea(Vec2 cornerA, Vec2 cornerB, LayerMask mask = LayerMask::everything()) const;
    bool anyOverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::everything()) const;
    // The closest collider the segment meets; its surface is hit from
    // outside only (a line starting inside a collider does not hit it).
    RaycastHit lineCast(Vec2 start, Vec2 end, LayerMask mask = LayerMask::everything()) const;
    // Every collider met, nearest first, each once.
    std::vector<RaycastHit> lineCastAll(Vec2 start, Vec2 end, LayerMask mask = LayerMask::everything()) const;

    // Pushes objects moved by game code (and changed settings) into the
    // simulation now rather than at the next step.
    void syncTransforms();

    void fixedStep(Engine& engine, float dt) override;
    // A scene was just built: its new shapes are paired in the broad phase
    // now rather than at the first step (see physics_world.cpp).
    void sceneLoaded(Engine& engine) override;

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    LayerTable layers_;
};

}  // namespace canopy

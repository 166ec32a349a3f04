#pragma once
// Components and behaviours. A behaviour is the unit of game code: the host
// calls its handlers when its object is created (awake), when it first
// becomes active and enabled (start, before its first frame), every frame
// (update), every physics step (fixedUpdate) and on contacts.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace canopy {

class Behaviour;
class Collider;  // engine/physics
class DrawPositionSource;
class Engine;
class Routine;
struct Time;

// The host's notice of a contact: the other collider, its object and its tag.
struct Contact {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    std::string_view tag;                // that object's tag
    Collider* ownCollider = nullptr;     // ours, on this object or a child
    Vec2 point;                          // collisions only: a contact point
    Vec2 normal;                         // collisions only: from us to the other
    Vec2 relativeVelocity;               // collisions only
};

class Component : public Object {
public:
    Component() = default;
    // Copying gives a detached component with the same settings (used when a
    // template is spawned); the copy belongs to no object until attached.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform; }
    Scene& scene() const { return owner_->scene(); }
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    // Hooks for engine components (bodies, colliders, renderers): called when
    // the component becomes live (its object active in the hierarchy and the
    // component enabled) or stops being live, and when it is destroyed.
    virtual void onAttached() {}
    virtual void onLiveChanged(bool /*live*/) {}
    virtual void onDestroyed() {}
    // After watchTransform(): the object's world matrix went out of date
    // (it, or a parent, was moved, turned or scaled, or re-parented).
    virtual void onTransformChanged() {}
    // Asks to hear onTransformChanged when the world matrix goes out of date
    // after it was last made, so that a module keeping something in step
    // with the transform looks only at what changed. It lasts while the
    // component is live: one switched off, on an object switched off, or
    // destroyed stops hearing, and asks again when it goes live. A moved
    // object tells only the components that asked. The notice must not add
    // or remove components.
    void watchTransform();
    void stopWatchingTransform();
    bool watchesTransform() const { return watching_; }
    // The object moved to another layer (GameObject::setLayer).
    virtual void onLayerChanged() {}
    // The object is about to gain or lose a component (called on each of
    // its components before the list changes).
    virtual void onComponentsChanging() {}

    // For a component that shows its frames on the object's sprite only
    // when the picture is looked at (an animator at rest, see
    // SpriteRenderer::setPictureSource): the picture is about to be read
    // and must be brought up to date (Look), is about to be set from
    // elsewhere (Replace), or its renderer is going away (Gone); after
    // Replace and Gone the source shows every frame as it comes again.
    enum class PictureNeed { Look, Replace, Gone };
    virtual void pictureNeeded(PictureNeed /*need*/) {}

    // This component as a behaviour, or nullptr: cheaper than a dynamic_cast
    // where every contact report asks it of every component.
    virtual Behaviour* asBehaviour() { return nullptr; }
    const Behaviour* asBehaviour() const { return const_cast<Component*>(this)->asBehaviour(); }
    // The same for a smoothed drawing position (a body's, see
    // draw_position.h), asked of every component above each drawn picture
    // every frame.
    virtual const DrawPositionSource* asDrawPositionSource() const { return nullptr; }

private:
    friend class GameObject;
    friend class Scene;
    void updateLive();
    virtual void onEnabledChanged(bool /*enabled*/) {}

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool watching_ = false;  // hears transform changes (watchTransform)
};

// When a behaviour of a class with one instance for the run registers
// itself (engine/core/registered.h).
enum class RegisterAt { creation, start };

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onCollisionStay(const Contact&) {}
    virtual void onCollisionExit(const Contact&) {}

    // Delayed routines. The first step runs at once; the routine ends with
    // this behaviour's object (or when stopped).
    void startRoutine(Routine routine, std::string_view name = {});
    // Begins a routine by the name it was registered under; false if unknown.
    bool startRoutine(std::string_view name);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    // Calls the entry point `method` after `delay` seconds of game time.
    void invoke(std::string_view method, float delay);
    void cancelInvoke(std::string_view method = {});
    bool isInvoking(std::string_view method) const;
    // Calls an entry point by name through the reflection table; false if unknown.
    bool call(std::string_view method);

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    Behaviour* asBehaviour() final { return this; }

private:
    friend class Scene;
    void onEnabledChanged(bool enabled) override;
    // Registration in the engine's registry, just before awake (creation)
    // and start; only Registered classes take part.
    virtual void enroll(RegisterAt) {}
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace canopy

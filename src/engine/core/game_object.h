#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in a
// hierarchy, and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace canopy {

class Component;
class GameObject;
class Scene;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; with worldPositionStays the world position is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    // A child by name, or a "/"-separated path of names below this one.
    Transform* find(std::string_view path) const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; moved(); }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; changed(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; changed(); }

    Vec3 position() const { return localToWorld().t; }
    void setPosition(Vec3 world);
    Vec2 position2D() const { return position().xy(); }
    void setPosition2D(Vec2 world) { setPosition({world, position().z}); }
    // World rotation as Euler angles in degrees (of the rotation, ignoring scale).
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    Vec3 right() const;
    Vec3 up() const;
    Vec3 lossyScale() const;
    void translate(Vec3 delta) { setPosition(position() + delta); }

    const Affine& localToWorld() const;
    Affine worldToLocal() const { return localToWorld().inverse(); }
    // Goes up whenever the world matrix may have changed (this transform, a
    // parent, or the parent itself changed), and only then: a module that
    // keeps something in step with the transform compares it with the count
    // it saw last instead of the whole matrix.
    std::uint64_t changeCount() const {
        localToWorld();
        return changes_;
    }
    Affine worldRotation() const;
    // Components hear of changes through Component::watchTransform.

private:
    friend class GameObject;
    friend class Scene;
    // This transform's own turn or scale (or its parent) changed.
    void changed() const;
    // A change of position only: the world matrix keeps its turn and scale.
    void moved() const;
    // The world matrix may have changed: here and below, it is made again
    // when next read.
    void invalidate() const;
    Affine localMatrix() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    mutable Affine world_;
    mutable bool dirty_ = true;
    // Since the matrix was made, this transform's turn, scale or parent
    // changed (true until it is first made). While false, and the parent's
    // matrix kept its turn and scale (its `turns_` is the one seen), only
    // the world position needs working out again.
    mutable bool turned_ = true;
    mutable std::uint64_t changes_ = 0;
    // Goes up each time the turn and scale part of the world matrix is made
    // again; `parentTurns_` is the parent's count this matrix was made with.
    mutable std::uint64_t turns_ = 0;
    mutable std::uint64_t parentTurns_ = 0;
};

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

private:
    // Here, beside `layer`, it fills what would be padding (every object
    // is 16 bytes smaller for it).
    std::uint32_t componentsVersion_ = 0;

public:
    // Moves the object to another physics layer in play and tells its
    // components (a collider meets other things from the next step on).
    void setLayer(int l);

    Scene& scene() const { return *scene_; }
    Transform transform{*this};

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // True once destruction was asked for; the object still runs to the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Goes up whenever a component is attached or removed: a module that
    // remembers a component of this object found by type checks it is still
    // the one a fresh search would find.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; includeInactive as the name says.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : transform.children())
            if (auto* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    GameObject* parent() const { return transform.parent() ? &transform.parent()->gameObject() : nullptr; }
    GameObject* findChild(std::string_view path) const {
        Transform* t = transform.find(path);
        return t ? &t->gameObject() : nullptr;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* child : transform.children())
            child->gameObject().collectInChildren(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and tells components.
    void refreshActive();
    // Tells components and behaviours the current activeInHierarchy.
    void dispatchActive();
    void markDestroyed();
    // Tells the components that watch the transform.
    void transformChanged() const;
    // Works the watchers' bits out again from the components' own flags
    // (after one starts or stops watching, or leaves the list).
    void refreshWatchers();

    Scene* scene_;
    // Its place in the order of creation: the scene's list of objects is
    // kept in that order, so the place of a destroyed one is found without
    // looking at every object.
    std::uint64_t serial_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    double destroyAt_ = -1;  // game time of the earliest timed destruction asked for, or -1
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool born_ = false;  // set when it may wake (see Scene::BuildScope)
    bool wakePending_ = false;  // active, but its handlers have not been told yet (BuildScope)
    // Bit i: components_[i] watches the transform; the top bit: some
    // component at kQuickWatchers or beyond does (they are found by their
    // own flags). In what would be padding after the flags.
    std::uint16_t transformWatchers_ = 0;
    static constexpr std::size_t kQuickWatchers = 15;
};

}  // namespace canopy

#include "engine/core/game_object.h"

#include <algorithm>
#include <bit>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace canopy {

// ---- Transform -------------------------------------------------------------

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Affine world = localToWorld();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const Affine local = parent_ ? parent_->worldToLocal() * world : world;
        localPosition_ = local.t;
        // Keep the rotation; the scale is kept as it was where a parent's
        // scale would make it ambiguous.
        Affine rot = parent_ ? parent_->worldRotation().inverse() * worldRotation() : worldRotation();
        localEuler_ = eulerFromRotation(rot.m);
    }
    changed();
    owner_->refreshActive();
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Affine Transform::localMatrix() const {
    Affine m = rotationFromEuler(localEuler_);
    for (int i = 0; i < 3; ++i) {
        m.m[i][0] *= localScale_.x;
        m.m[i][1] *= localScale_.y;
        m.m[i][2] *= localScale_.z;
    }
    m.t = localPosition_;
    return m;
}

const Affine& Transform::localToWorld() const {
    if (dirty_) {
        // Where only positions changed since the matrix was made (a body
        // stepping, or its parent carrying it along), the turn and scale part
        // stays as it is and only the world position is worked out: the same
        // numbers a whole product would give, without the sines and cosines.
        const Affine* parent = parent_ ? &parent_->localToWorld() : nullptr;
        if (!turned_ && (!parent_ || parentTurns_ == parent_->turns_)) {
            world_.t = parent ? parent->apply(localPosition_) : localPosition_;
        } else {
            world_ = parent ? *parent * localMatrix() : localMatrix();
            if (parent_) parentTurns_ = parent_->turns_;
            turned_ = false;
            ++turns_;
        }
        dirty_ = false;
        ++changes_;
    }
    return world_;
}

void Transform::moved() const { invalidate(); }

void Transform::changed() const {
    turned_ = true;
    invalidate();
}

void Transform::invalidate() const {
    if (dirty_) return;  // children are already dirty too
    dirty_ = true;
    if (owner_->transformWatchers_) owner_->transformChanged();
    for (Transform* c : children_) c->invalidate();
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->worldToLocal().apply(world) : world;
    moved();
}

Affine Transform::worldRotation() const {
    Affine r = rotationFromEuler(localEuler_);
    return parent_ ? parent_->worldRotation() * r : r;
}

Vec3 Transform::eulerAngles() const { return eulerFromRotation(worldRotation().m); }

void Transform::setEulerAngles(Vec3 world) {
    if (!parent_) {
        localEuler_ = world;
    } else {
        const Affine local = parent_->worldRotation().inverse() * rotationFromEuler(world);
        localEuler_ = eulerFromRotation(local.m);
    }
    changed();
}

Vec3 Transform::right() const { return worldRotation().applyLinear({1, 0, 0}); }
Vec3 Transform::up() const { return worldRotation().applyLinear({0, 1, 0}); }

Vec3 Transform::lossyScale() const {
    const Vec3 s = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

// ---- GameObject ------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}

GameObject::~GameObject() {
    for (auto& c : components_) c->markDead();
}

void GameObject::setLayer(int l) {
    layer = l;
    for (auto& c : components_) c->onLayerChanged();
}

void GameObject::transformChanged() const {
    constexpr unsigned beyond = 1u << kQuickWatchers;
    const unsigned watchers = transformWatchers_;
    // The list is read once: a notice adds or removes no components.
    const std::unique_ptr<Component>* list = components_.data();
    for (unsigned bits = watchers & (beyond - 1u); bits; bits &= bits - 1)
        list[std::countr_zero(bits)]->onTransformChanged();
    if (watchers & beyond)
        for (std::size_t i = kQuickWatchers; i < components_.size(); ++i)
            if (list[i]->watching_) list[i]->onTransformChanged();
}

void GameObject::refreshWatchers() {
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->watching_) bits |= static_cast<std::uint16_t>(1u << std::min(i, kQuickWatchers));
    transformWatchers_ = bits;
}

void GameObject::markDestroyed() {
    markDead();
    for (auto& c : components_) c->markDead();
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    for (auto& other : components_) other->onComponentsChanging();
    c.owner_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    Behaviour* behaviour = c.asBehaviour();
    if (behaviour) scene_->registerBehaviour(*behaviour);
    c.onAttached();
    if (activeInHierarchy_) {
        c.updateLive();
        if (behaviour) scene_->behaviourActivated(*behaviour);
    }
    return c;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void GameObject::refreshActive() {
    const GameObject* p = parent();
    const bool now = born_ && alive() && activeSelf_ && (!p || p->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        dispatchActive();
    }
    // Children may have changed even if we did not (a re-parent).
    auto children = transform.children();
    for (Transform* c : children) c->gameObject().refreshActive();
}

void GameObject::dispatchActive() {
    wakePending_ = false;
    const bool now = activeInHierarchy_;
    // Index loops: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->updateLive();
    for (size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i) {
        if (auto* b = components_[i]->asBehaviour()) {
            if (now) scene_->behaviourActivated(*b);
            else scene_->behaviourDeactivated(*b);
        }
    }
}

}  // namespace canopy

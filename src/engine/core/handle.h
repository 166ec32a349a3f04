#pragma once
// Handles: references to objects and components that turn empty when their
// target is destroyed. No raw pointer to another object should outlive a frame;
// keep a Handle instead.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace canopy {

struct LifeToken {
    bool alive = true;
};

// Base of everything a handle can point at.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool alive() const { return token_->alive; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Component;
    void markDead() { token_->alive = false; }

    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : ptr_(target), token_(target ? target->lifeToken() : nullptr) {}
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ptr_ = nullptr; token_.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace canopy

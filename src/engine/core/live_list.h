#pragma once
// The live components of one kind that a module visits every frame (its
// animators, its canvases), so that a frame visits only those instead of
// every component of every object. A component joins when it goes live and
// leaves when it stops or is destroyed; the list keeps the order in which
// they first joined, also when one leaves and joins again. Joining and
// leaving while the list is being visited is safe: a component that leaves
// is not visited, one that joins waits for the next visit.
//
// A listed class holds a `LiveList<T>::Hook` and befriends LiveList<T>:
//   class Animator : public Component { ... LiveList<Animator>::Hook liveHook_; friend class LiveList<Animator>; };
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"

namespace canopy {

template <class T>
class LiveList {
public:
    struct Hook {
        LiveList* list = nullptr;
        std::size_t slot = 0;
        std::uint64_t sequence = 0;  // 0 until first joined
        Hook() = default;
        // A copy (a spawned template) is on no list.
        Hook(const Hook&) {}
        Hook& operator=(const Hook&) { return *this; }
    };

    LiveList() = default;
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;
    ~LiveList() {
        for (T* t : items_)
            if (t) t->liveHook_.list = nullptr;
        for (T* t : joining_) t->liveHook_.list = nullptr;
    }

    static bool listed(const T& t) { return t.liveHook_.list != nullptr; }

    void add(T& t) {
        Hook& h = t.liveHook_;
        if (h.list) return;
        h.list = this;
        if (h.sequence == 0) h.sequence = ++nextSequence_;
        if (visiting_) {
            joining_.push_back(&t);
            return;
        }
        place(t);
    }

    void remove(T& t) {
        Hook& h = t.liveHook_;
        if (h.list != this) return;
        h.list = nullptr;
        if (auto it = std::find(joining_.begin(), joining_.end(), &t); it != joining_.end()) {
            joining_.erase(it);
            return;
        }
        items_[h.slot] = nullptr;
        ++holes_;
    }

    // Calls f(T&) for each listed component, in order.
    template <class F>
    void forEach(F&& f) {
        visiting_ = true;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* t = items_[i]) f(*t);
        visiting_ = false;
        for (T* t : joining_) place(*t);
        joining_.clear();
        if (holes_ > items_.size() / 2) compact();
    }

    // Lists the live components of `scene` that are on no list yet (those
    // that went live before this list's module existed); once per scene.
    void adoptFrom(const Scene& scene) {
        if (adopted_ == &scene) return;
        adopted_ = &scene;
        for (auto& obj : scene.objects()) {
            if (!obj->alive() || !obj->activeInHierarchy()) continue;
            for (auto& c : obj->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !t->liveHook_.list) add(*t);
        }
    }

    std::size_t size() const { return items_.size() - holes_; }

private:
    void place(T& t) {
        compact();
        // New members go last; one that joins again goes back to its place.
        auto at = items_.end();
        if (!items_.empty() && items_.back()->liveHook_.sequence > t.liveHook_.sequence)
            at = std::lower_bound(items_.begin(), items_.end(), t.liveHook_.sequence,
                                  [](const T* a, std::uint64_t s) { return a->liveHook_.sequence < s; });
        const std::size_t from = static_cast<std::size_t>(at - items_.begin());
        items_.insert(at, &t);
        for (std::size_t i = from; i < items_.size(); ++i) items_[i]->liveHook_.slot = i;
    }
    void compact() {
        if (holes_ == 0) return;
        std::erase(items_, nullptr);
        for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->liveHook_.slot = i;
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::vector<T*> joining_;
    std::size_t holes_ = 0;
    std::uint64_t nextSequence_ = 0;
    bool visiting_ = false;
    const Scene* adopted_ = nullptr;
};

}  // namespace canopy

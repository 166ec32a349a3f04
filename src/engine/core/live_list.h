#pragma once
// The live components of one kind that a module visits every frame (its
// animators, its canvases), so that a frame visits only those instead of
// every component of every object. A component joins when it goes live and
// leaves when it stops or is destroyed; the list keeps the order in which
// they first joined, also when one leaves and joins again. Joining and
// leaving while the list is being visited is safe: a component that leaves
// is not visited, one that joins waits for the next visit.
//
// A listed component may also rest: it keeps its place, but visits pass it
// by until it wakes. One that wakes during a visit is visited in it if its
// place is still ahead (as if it had never rested); `passed` says whether
// the visit under way has gone by it.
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
        resting_[h.slot] = 0;
        ++holes_;
    }

    // Rest and wake are for a component in its place (listed, not joining).
    bool inPlace(const T& t) const {
        const Hook& h = t.liveHook_;
        return h.list == this && h.slot < items_.size() && items_[h.slot] == &t;
    }
    void rest(T& t) { resting_[t.liveHook_.slot] = 1; }
    void wake(T& t) { resting_[t.liveHook_.slot] = 0; }
    // True while a visit is under way and has gone past `t`'s place.
    bool passed(const T& t) const { return visiting_ && t.liveHook_.slot < cursor_; }
    bool visiting() const { return visiting_; }

    // Calls f(T&) for each listed component, in order.
    template <class F>
    void forEach(F&& f) {
        visiting_ = true;
        const std::size_t n = items_.size();
        const std::uint8_t* resting = resting_.data();
        for (std::size_t i = 0; i < n; ++i) {
            if (resting[i]) continue;
            cursor_ = i;
            if (T* t = items_[i]) f(*t);
        }
        visiting_ = false;
        cursor_ = 0;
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
        resting_.insert(resting_.begin() + static_cast<std::ptrdiff_t>(from), std::uint8_t{0});
        items_.insert(at, &t);
        for (std::size_t i = from; i < items_.size(); ++i) items_[i]->liveHook_.slot = i;
    }
    void compact() {
        if (holes_ == 0) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i]) items_[kept] = items_[i], resting_[kept] = resting_[i], ++kept;
        items_.resize(kept);
        resting_.resize(kept);
        for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->liveHook_.slot = i;
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::vector<std::uint8_t> resting_;  // beside items_: 1 while that one rests
    std::vector<T*> joining_;
    std::size_t holes_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::size_t cursor_ = 0;  // the place being visited
    bool visiting_ = false;
    const Scene* adopted_ = nullptr;
};

}  // namespace canopy

#include "engine/core/scene.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace canopy {

struct Scene::RoutineEntry {
    Behaviour* owner;
    std::shared_ptr<LifeToken> ownerToken;
    Routine routine;
    std::string name;
    bool finished = false;
    bool running = false;
};

struct Scene::InvokeEntry {
    Behaviour* owner;
    std::shared_ptr<LifeToken> ownerToken;
    std::string method;
    double at;
    std::uint64_t frame;
    bool done = false;
};

struct Scene::TimedDestroy {
    Handle<GameObject> object;
    double at;
};

namespace {
constexpr double kTimeEpsilon = 1e-7;
}

Scene::Scene(Engine* engine, bool simulated) : engine_(engine), simulated_(simulated) {}

Scene::~Scene() { clear(false); }

Engine& Scene::engine() const {
    assert(engine_ && "this scene has no engine");
    return *engine_;
}

// A handler that fails (an engine error escaping game code) is logged and the
// frame goes on; one broken object must not stop the others.
template <class F>
void Scene::guarded(Behaviour& b, const char* handler, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logError(std::string(handler) + " of " + b.gameObject().name + " failed: " + e.what());
    }
}

// ---- creation --------------------------------------------------------------

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& obj = *objects_.back();
    obj.serial_ = ++nextSerial_;
    if (parent) obj.transform.setParent(&parent->transform, false);
    if (buildDepth_ > 0 || !simulated_) unborn_.push_back(&obj);
    else bear(obj);
    return obj;
}

void Scene::bear(GameObject& object) {
    object.born_ = true;
    object.refreshActive();
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    if (--scene_.buildDepth_ > 0 || !scene_.simulated_) return;
    auto unborn = std::move(scene_.unborn_);
    scene_.unborn_.clear();
    // Every new object is active before any of them wakes, so a handler of
    // the first can find the last by name or tag. Flags go down from the top
    // of each new subtree (an object may have been put under a later one).
    const std::unordered_set<GameObject*> fresh(unborn.begin(), unborn.end());
    auto mark = [&](auto& self, GameObject& o) -> void {
        o.born_ = true;
        const GameObject* p = o.parent();
        o.activeInHierarchy_ = o.alive() && o.activeSelf_ && (!p || p->activeInHierarchy_);
        o.wakePending_ = o.activeInHierarchy_;
        for (Transform* c : o.transform.children())
            if (fresh.contains(&c->gameObject())) self(self, c->gameObject());
    };
    for (GameObject* o : unborn)
        if (!o->parent() || !fresh.contains(o->parent())) mark(mark, *o);
    // Then they wake in creation order; one already told (a handler switched
    // it off and on) is not told twice.
    for (GameObject* o : unborn)
        if (o->alive() && o->wakePending_ && o->activeInHierarchy_) o->dispatchActive();
}

void Scene::registerBehaviour(Behaviour& b) {
    if (!simulated_) return;
    // A class the registry does not know is called every time.
    const TypeInfo* type = TypeRegistry::instance().of(b);
    if (!type || type->updates) updaters_.push_back(&b);
    if (!type || type->fixedUpdates) fixedUpdaters_.push_back(&b);
}

void Scene::behaviourActivated(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        guarded(b, "awake", [&] {
            b.enroll(RegisterAt::creation);
            b.awake();
        });
    }
    if (!b.isActiveAndEnabled()) return;  // awake may switch things off
    guarded(b, "onEnable", [&] { b.onEnable(); });
    if (!b.started_) pendingStart_.push_back(Handle<Behaviour>(&b));
}

void Scene::behaviourDeactivated(Behaviour& b) {
    if (b.awoken_) guarded(b, "onDisable", [&] { b.onDisable(); });
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    const Vec3 p = original.transform.position();
    const Vec3 r = original.transform.eulerAngles();
    return instantiate(original, p, r, parent);
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
    BuildScope scope(*this);
    // A prefab is a handful of objects: a list finds a copy faster than a
    // hash map is built (a large tree's list is sorted and searched). Each
    // copied component keeps its class's table, so the registry is asked
    // once per component.
    std::vector<std::pair<const GameObject*, GameObject*>> copies;
    std::vector<std::pair<Component*, const TypeInfo*>> cloned;
    auto copyTree = [&](auto& self, const GameObject& src, GameObject* dstParent) -> GameObject& {
        GameObject& dst = createObject(src.name, dstParent);
        copies.emplace_back(&src, &dst);
        dst.tag = src.tag;
        dst.layer = src.layer;
        dst.activeSelf_ = src.activeSelf_;
        dst.transform.localPosition_ = src.transform.localPosition_;
        dst.transform.localEuler_ = src.transform.localEuler_;
        dst.transform.localScale_ = src.transform.localScale_;
        dst.transform.changed();
        for (auto& c : src.components_) {
            const TypeInfo* type = TypeRegistry::instance().of(*c);
            if (!type || !type->clone) {
                logError("cannot copy a component of " + src.name + ": its class is not registered");
                continue;
            }
            cloned.emplace_back(&dst.attach(type->clone(*c)), type);
        }
        for (Transform* child : src.transform.children()) self(self, child->gameObject(), &dst);
        return dst;
    };
    GameObject& root = copyTree(copyTree, original, parent);
    constexpr std::size_t kListed = 16;
    const auto before = [](const auto& e, const GameObject* p) { return std::less<const GameObject*>()(e.first, p); };
    if (copies.size() > kListed)
        std::sort(copies.begin(), copies.end(), [&](const auto& a, const auto& b) { return before(a, b.first); });
    const RemapFn remap = [&](GameObject* from) -> GameObject* {
        if (copies.size() > kListed) {
            auto it = std::lower_bound(copies.begin(), copies.end(), from, before);
            return it != copies.end() && it->first == from ? it->second : from;
        }
        for (const auto& [src, dst] : copies)
            if (src == from) return dst;
        return from;
    };
    // References into the copied tree are pointed at the copies; the order
    // of the fields does not matter, each remap touches its own.
    for (const auto& [c, type] : cloned)
        for (const TypeInfo* t = type; t; t = t->base())
            for (const FieldInfo& f : t->fields)
                if (f.remap) f.remap(*c, remap);
    root.transform.setPosition(position);
    root.transform.setEulerAngles(eulerAngles);
    return root;
}

// ---- destruction -----------------------------------------------------------

void Scene::destroy(GameObject& object, float delay) {
    if (!object.alive()) return;
    if (delay > 0) {
        // A later request never postpones an earlier one.
        const double at = (engine_ ? engine_->time.preciseNow() : 0) + delay;
        if (object.destroyAt_ >= 0 && object.destroyAt_ <= at) return;
        object.destroyAt_ = at;
        timedDestroy_.push_back({Handle<GameObject>(&object), at});
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.push_back(Handle<GameObject>(&object));
}

void Scene::destroy(Component& component) {
    pendingComponentDestroy_.push_back(Handle<Component>(&component));
}

void Scene::keepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    root->persistent_ = true;
}

void Scene::processDestruction(const Time& time) {
    for (auto& t : timedDestroy_)
        if (t.object && time.time + kTimeEpsilon >= t.at) {
            destroy(*t.object.get());
            t.object.reset();
        }
    std::erase_if(timedDestroy_, [](const TimedDestroy& t) { return !t.object; });

    // Handlers of destroyed objects may ask for more destruction: repeat.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& h : objects)
            if (GameObject* o = h.get()) destroyNow(*o);
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& h : components)
            if (Component* c = h.get()) destroyComponentNow(*c);
    }
    compact();
}

void Scene::destroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    auto collect = [&](auto& self, GameObject& o) -> void {
        tree.push_back(&o);
        for (Transform* c : o.transform.children()) self(self, c->gameObject());
    };
    collect(collect, object);
    for (GameObject* o : tree) {
        const bool wasActive = o->activeInHierarchy_;
        o->activeInHierarchy_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (auto* b = c.asBehaviour()) {
                if (b->awoken_) {
                    if (wasActive && b->enabled()) guarded(*b, "onDisable", [&] { b->onDisable(); });
                    guarded(*b, "onDestroy", [&] { b->onDestroy(); });
                }
                endRoutinesOf(*b);
                deadBehaviours_.push_back(b);
            }
            c.updateLive();
            c.onDestroyed();
        }
    }
    if (object.transform.parent_) {
        std::erase(object.transform.parent_->children_, &object.transform);
        object.transform.parent_ = nullptr;
    }
    for (GameObject* o : tree) {
        o->markDestroyed();
        dead_.push_back(o);
    }
    needsCompact_ = true;
    somethingDied_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    for (auto& other : o.components_) other->onComponentsChanging();
    if (auto* b = c.asBehaviour()) {
        if (b->awoken_) {
            if (b->isActiveAndEnabled()) guarded(*b, "onDisable", [&] { b->onDisable(); });
            guarded(*b, "onDestroy", [&] { b->onDestroy(); });
        }
        endRoutinesOf(*b);
        for (auto* list : {&updaters_, &fixedUpdaters_})
            std::replace(list->begin(), list->end(), b, static_cast<Behaviour*>(nullptr));
        somethingDied_ = true;
    }
    c.markDead();
    c.updateLive();
    c.onDestroyed();
    std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    ++o.componentsVersion_;
    o.refreshWatchers();  // those after it moved up the list
}

void Scene::endRoutinesOf(const Behaviour& b) {
    for (auto& r : routines_)
        if (r->owner == &b) r->finished = true;
    for (auto& i : invokes_)
        if (i.owner == &b) i.done = true;
    needsCompact_ = true;
}

void Scene::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
        return !r->running && (r->finished || !r->ownerToken->alive || r->routine.done());
    });
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.done || !i.ownerToken->alive; });
    // Most compactions follow a routine that ended; the object lists change
    // only when something was destroyed.
    if (!somethingDied_) return;
    somethingDied_ = false;
    // The update lists are pointers: they are compared with the destroyed
    // behaviours, not followed. A component destroyed by itself was already
    // cleared to null where it was.
    const std::less<const Behaviour*> before;
    std::sort(deadBehaviours_.begin(), deadBehaviours_.end(), before);
    for (auto* list : {&updaters_, &fixedUpdaters_})
        std::erase_if(*list, [&](const Behaviour* b) {
            return b == nullptr || std::binary_search(deadBehaviours_.begin(), deadBehaviours_.end(), b, before);
        });
    deadBehaviours_.clear();
    if (!unborn_.empty()) std::erase_if(unborn_, [](GameObject* o) { return !o->alive(); });
    // Routine frames of dead objects are gone above; now free the objects.
    freeDead();
}

void Scene::freeDead() {
    if (dead_.empty()) return;
    const std::size_t n = objects_.size();
    if (dead_.size() > n / 8) {
        // Many at once (a scene cleared): one pass over the list is cheaper
        // than a search for each.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
        dead_.clear();
        return;
    }
    // The list is in order of creation, so each destroyed object's place is
    // a binary search away; the survivors between those places move up in
    // blocks. The destroyed are freed in the order of their places, as one
    // pass over the list would free them.
    std::vector<std::size_t>& at = deadPlaces_;
    at.clear();
    for (const GameObject* o : dead_) {
        const auto it = std::lower_bound(objects_.begin(), objects_.end(), o->serial_,
                                         [](const std::unique_ptr<GameObject>& a, std::uint64_t s) { return a->serial_ < s; });
        assert(it != objects_.end() && it->get() == o);
        at.push_back(static_cast<std::size_t>(it - objects_.begin()));
    }
    dead_.clear();
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::size_t write = at.front();
    for (std::size_t i = 0; i < at.size(); ++i) {
        objects_[at[i]].reset();
        const std::size_t next = i + 1 < at.size() ? at[i + 1] : n;
        for (std::size_t r = at[i] + 1; r < next; ++r) objects_[write++] = std::move(objects_[r]);
    }
    objects_.resize(write);
}

void Scene::clear(bool keepPersistent) {
    // Handlers of the objects going may create others: work on a snapshot.
    for (GameObject* o : roots())
        if (o->alive() && !(keepPersistent && o->persistent_)) destroyNow(*o);
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    timedDestroy_.clear();
    needsCompact_ = true;
    compact();
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->alive() && !o->parent()) out.push_back(o.get());
    return out;
}

// ---- lookups ---------------------------------------------------------------

GameObject* Scene::find(std::string_view name) const {
    const auto slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (auto& o : objects_) {
        if (!o->alive() || !o->activeInHierarchy() || o->name != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->parent()) continue;  // a path starts at a root
        if (GameObject* c = o->findChild(name.substr(slash + 1)); c && c->activeInHierarchy()) return c;
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->alive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

// ---- the frame's steps -----------------------------------------------------

void Scene::runPendingStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& h : batch) {
            Behaviour* b = h.get();
            // One that is not active and enabled now is queued again when it becomes so.
            if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            guarded(*b, "start", [&] {
                b->enroll(RegisterAt::start);
                b->start();
            });
        }
    }
}

void Scene::runFixedUpdate() {
    const size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = fixedUpdaters_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) guarded(*b, "fixedUpdate", [&] { b->fixedUpdate(); });
    }
}

void Scene::runUpdate() {
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) guarded(*b, "update", [&] { b->update(); });
    }
}

// ---- routines and delayed calls --------------------------------------------

void Scene::startRoutine(Behaviour& owner, Routine routine, std::string_view name) {
    if (!routine.valid() || !owner.alive()) return;
    routines_.push_back(std::make_unique<RoutineEntry>(
        RoutineEntry{&owner, owner.lifeToken(), std::move(routine), std::string(name)}));
    RoutineEntry& e = *routines_.back();
    const Time& t = engine().time;
    e.running = true;
    try {
        const bool done = e.routine.advance(t.preciseNow(), t.frameCount, true);
        e.finished = e.finished || done;
    } catch (const std::exception& ex) {
        logError("routine " + e.name + " of " + owner.gameObject().name + " failed: " + ex.what());
        e.finished = true;
    }
    e.running = false;
    if (e.finished) needsCompact_ = true;
}

void Scene::runRoutines(const Time& time) {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.finished || !e.ownerToken->alive) continue;
        e.running = true;
        try {
            const bool done = e.routine.advance(time.time, time.frameCount);
            e.finished = e.finished || done;  // it may have stopped itself
        } catch (const std::exception& ex) {
            logError("routine " + e.name + " of " + e.owner->gameObject().name + " failed: " + ex.what());
            e.finished = true;
        }
        e.running = false;
        if (e.finished) needsCompact_ = true;
    }
    const size_t m = invokes_.size();
    for (size_t i = 0; i < m; ++i) {
        // Copy: the call may add delayed calls and move the vector.
        InvokeEntry e = invokes_[i];
        if (e.done || !e.ownerToken->alive || time.frameCount <= e.frame || time.time + kTimeEpsilon < e.at) continue;
        invokes_[i].done = true;
        needsCompact_ = true;
        e.owner->call(e.method);
    }
    compact();
}

void Scene::stopRoutines(Behaviour& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r->owner == &owner && (name.empty() || r->name == name)) r->finished = true;
    needsCompact_ = true;
}

void Scene::invoke(Behaviour& owner, std::string_view method, float delay) {
    const Time& t = engine().time;
    invokes_.push_back({&owner, owner.lifeToken(), std::string(method), t.preciseNow() + delay, t.frameCount});
}

void Scene::cancelInvoke(Behaviour& owner, std::string_view method) {
    for (auto& i : invokes_)
        if (i.owner == &owner && (method.empty() || i.method == method)) i.done = true;
    needsCompact_ = true;
}

bool Scene::isInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& i) {
        return i.owner == &owner && !i.done && i.ownerToken->alive && (method.empty() || i.method == method);
    });
}

std::size_t Scene::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) {
        return !r->finished && r->ownerToken->alive && !r->routine.done();
    }));
}

}  // namespace canopy

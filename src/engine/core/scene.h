#pragma once
// The live objects of the game and their lifecycle: creation, activation,
// handlers, delayed routines and calls, spawning and destruction.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace canopy {

class Engine;
struct Time;

class Scene {
public:
    // A scene that is not simulated only stores objects (the templates that
    // are spawned from): nothing in it wakes, runs or touches.
    explicit Scene(Engine* engine, bool simulated = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const;
    bool hasEngine() const { return engine_ != nullptr; }
    bool simulated() const { return simulated_; }

    // A new object, active, at the origin. Outside a BuildScope it wakes at once.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);

    // Copies a template (or any object) with its whole hierarchy, components
    // and active flags; references inside the hierarchy point at the copies.
    GameObject& instantiate(const GameObject& original, Vec3 position, Vec3 eulerAngles, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Destruction takes effect at the end of the frame (or `delay` seconds of
    // game time later); until then the object goes on as before.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    void keepAcrossLoads(GameObject& object);

    // Lookups see only objects active in the hierarchy. A name with "/" is a path.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->getComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->alive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* c : o->getComponents<T>()) out.push_back(c);
        }
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    // While a BuildScope is open, new objects wait; when the outermost scope
    // closes they all wake together, in creation order, so that references
    // between them can be set first.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    private:
        Scene& scene_;
    };

    // The frame's steps, in the order the engine calls them.
    void runPendingStarts();
    void runFixedUpdate();
    void runUpdate();
    void runRoutines(const Time& time);
    void processDestruction(const Time& time);
    // Destroys every object at once, except those kept across loads when asked.
    void clear(bool keepPersistent);

    // Routines and delayed calls (Behaviour's methods forward here).
    void startRoutine(Behaviour& owner, Routine routine, std::string_view name);
    void stopRoutines(Behaviour& owner, std::string_view name);  // empty name: all
    void invoke(Behaviour& owner, std::string_view method, float delay);
    void cancelInvoke(Behaviour& owner, std::string_view method);  // empty: all
    bool isInvoking(const Behaviour& owner, std::string_view method) const;
    std::size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;

    struct RoutineEntry;
    struct InvokeEntry;
    struct TimedDestroy;

    void registerBehaviour(Behaviour& b);
    void bear(GameObject& object);
    void behaviourActivated(Behaviour& b);
    void behaviourDeactivated(Behaviour& b);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& c);
    void endRoutinesOf(const Behaviour& b);
    void compact();
    void freeDead();
    template <class F>
    void guarded(Behaviour& b, const char* handler, F&& f);

    Engine* engine_;
    bool simulated_;
    int buildDepth_ = 0;
    std::vector<GameObject*> unborn_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The behaviours whose class has an update() / fixedUpdate() of its own
    // (most idle objects have neither), in the order they were added.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Handle<Behaviour>> pendingStart_;
    std::vector<Handle<GameObject>> pendingDestroy_;
    std::vector<Handle<Component>> pendingComponentDestroy_;
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<InvokeEntry> invokes_;
    bool needsCompact_ = false;
    bool somethingDied_ = false;  // an object or behaviour was destroyed since the last compaction
    // Destroyed since the last compaction, in no order: the objects (freed
    // there) and the behaviours on them (taken off the update lists).
    std::vector<GameObject*> dead_;
    std::vector<const Behaviour*> deadBehaviours_;
    std::vector<std::size_t> deadPlaces_;  // scratch for freeDead
    std::uint64_t nextSerial_ = 0;
    std::uint64_t currentFrame_ = 0;
    double currentTime_ = 0;
};

}  // namespace canopy

#pragma once
// The engine: the one object that owns the scene, the clock, chance, input,
// assets and the modules, and runs the frame.
//
// One frame, in this order:
//   1. Input edges for the frame are applied (a key pressed before the frame
//      is "pressed this frame" for all of it); start handlers run for objects
//      that became active and have not started.
//   2. Zero or more fixed physics steps of game time: every behaviour's
//      physics step, then each module's fixedStep (the physics world steps
//      and reports trigger and collision contacts).
//   3. Start handlers for anything spawned in step 2; every per-frame step.
//   4. Delayed routines whose wait is over resume; delayed calls fire.
//      Modules' afterUpdate (animation).
//   5. Destruction asked for this frame takes effect; a pending scene change
//      replaces the scene; modules' endFrame draws the view.
// At time scale 0 no physics step runs, deltas are 0 and waits stand still,
// but per-frame steps still run.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/type_slots.h"
#include "engine/input/input.h"

namespace canopy {

struct EngineConfig {
    bool headless = true;
    float fixedDeltaTime = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    Time time;
    Random random;
    Input input;
    AssetCache assets;
    SceneManager scenes;
    Scene scene{this};
    // Templates that are spawned from; kept for the whole run, never simulated.
    Scene templates{this, false};
    // The run's single instances (engine/core/registered.h) and what else
    // lives for the whole run across scene loads.
    Registry registry;
    RunStore run;

    template <class T, class... Args>
    T& addSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        found_ = {};  // a kind that had no module may have one now
        return ref;
    }
    // The first module that is a T, or null. Behaviours ask for theirs every
    // frame, so each kind's answer is kept after its first search.
    template <class T>
    T* subsystem() const {
        if (closing_) return search<T>();
        Found& f = found_.template slot<T>();
        if (!f.searched) f = {true, search<T>()};
        return static_cast<T*>(f.subsystem);
    }

    const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }

    // Runs one whole frame that took `realDelta` seconds of real time.
    void frame(float realDelta);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    template <class T>
    T* search() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    struct Found {
        bool searched = false;
        void* subsystem = nullptr;  // the T* found, for that T only
    };

    EngineConfig config_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    mutable TypeSlots<Found> found_;
    bool closing_ = false;  // modules are going: searched each time, nothing kept
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
};

}  // namespace canopy

#include "engine/core/engine.h"

#include <algorithm>

namespace canopy {

Engine::Engine(EngineConfig config) : random(config.seed), assets(config.assetsDir), config_(std::move(config)) {
    time.fixedDeltaTime = config_.fixedDeltaTime;
}

Engine::~Engine() {
    // Objects first: their components release what the modules hold for them.
    scene.clear(false);
    templates.clear(false);
    closing_ = true;
    found_ = {};
    subsystems_.clear();
}

void Engine::frame(float realDelta) {
    // Float noise must not turn a frame of exactly one physics step into none.
    constexpr double kStepEpsilon = 1e-9;

    realDelta = std::max(realDelta, 0.0f);
    time.unscaledDeltaTime = realDelta;
    time.unscaledTime += realDelta;
    time.deltaTime = std::min(realDelta, time.maximumDeltaTime) * std::max(time.timeScale, 0.0f);
    time.time += time.deltaTime;
    ++time.frameCount;

    // Input edges, then start handlers for what came in since the last frame.
    input.beginFrame(time.timeScale <= 0);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->beginFrame(*this);
    scene.runPendingStarts();

    // Fixed physics steps of game time.
    fixedAccumulator_ += time.deltaTime;
    const double step = time.fixedDeltaTime;
    while (step > 0 && fixedAccumulator_ + kStepEpsilon >= step) {
        fixedAccumulator_ -= step;
        time.fixedTime += step;
        time.inFixedStep = true;
        scene.runPendingStarts();
        scene.runFixedUpdate();
        for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(*this, time.fixedDeltaTime);
        time.inFixedStep = false;
    }
    fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);
    time.interpolation = step > 0 ? static_cast<float>(std::clamp(fixedAccumulator_ / step, 0.0, 1.0)) : 0.0f;

    // Every per-frame step.
    scene.runPendingStarts();
    scene.runUpdate();

    // Delayed routines whose wait is over, then delayed calls.
    scene.runRoutines(time);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->afterUpdate(*this);

    // Destruction asked for this frame, then a pending scene change.
    scene.processDestruction(time);
    if (scenes.loadPending()) scenes.applyPending(*this);
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->endFrame(*this);
}

}  // namespace canopy

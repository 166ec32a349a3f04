#pragma once
// An engine module that takes part in the frame (physics, drawing, audio...).
// The engine calls these hooks at fixed points of the frame; see engine.h.
namespace canopy {

class Engine;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Start of the frame, after input edges are known.
    virtual void beginFrame(Engine&) {}
    // After every behaviour's physics step: step the world, report contacts.
    virtual void fixedStep(Engine&, float /*dt*/) {}
    // After per-frame steps and routines (animation, audio bookkeeping).
    virtual void afterUpdate(Engine&) {}
    // End of the frame, after destruction and scene changes: draw.
    virtual void endFrame(Engine&) {}
    // The scene is about to be cleared to load another (or itself again).
    virtual void sceneUnloading(Engine&) {}
    // A new scene was just built.
    virtual void sceneLoaded(Engine&) {}
};

}  // namespace canopy

#pragma once
// Game time. Frame time advances by the frame's real duration (capped) times
// the time scale; physics runs in fixed steps of game time. Inside a physics
// step, now() and delta() report the step's own time and duration.
#include <cstdint>

namespace canopy {

struct Time {
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    // A long stall (a debugger, a slow load) advances the game by at most this.
    float maximumDeltaTime = 1.0f / 3.0f;

    float now() const { return static_cast<float>(inFixedStep ? fixedTime : time); }
    float delta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    double preciseNow() const { return inFixedStep ? fixedTime : time; }
    std::uint64_t frame() const { return frameCount; }

    double time = 0;           // game time of the current frame
    float deltaTime = 0;       // game time since the last frame
    double fixedTime = 0;      // game time of the last physics step
    double unscaledTime = 0;   // real time since start
    float unscaledDeltaTime = 0;
    std::uint64_t frameCount = 0;  // frames begun so far; the first frame is 1
    bool inFixedStep = false;
    // How far the simulation is between two physics steps, for drawing.
    float interpolation = 0;
};

}  // namespace canopy

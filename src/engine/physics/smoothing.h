#pragma once
// Critically damped smoothing towards a target with no speed limit (the
// camera's glide). `velocity` is the caller's state for this axis, kept
// between calls; `dt` is the step's duration. The order of operations is
// kept as it stands so that results repeat to the last bit.
#include <algorithm>

namespace canopy {

inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float k = omega * dt;
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    float output = target + (change + temp) * e;
    // Reaching or passing the target, seen from where we started, ends the glide.
    if ((target > current && output > target) || (target <= current && output <= target)) {
        output = target;
        velocity = 0.0f;
    } else {
        velocity = (velocity - omega * temp) * e;
    }
    return output;
}

}  // namespace canopy

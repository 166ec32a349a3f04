#pragma once
// The last stage of the mix: a peak limiter that keeps the sum of every
// channel under a ceiling. Quiet passages pass unchanged; a peak above the
// ceiling lowers the gain at once (no overshoot) and the gain then recovers
// over the release time, so a loud moment ducks smoothly instead of clipping.
#include <cstdint>

namespace canopy {

class Limiter {
public:
    // ceiling: the largest magnitude let through, as a fraction of full scale.
    explicit Limiter(float ceiling = 0.84f, float releaseSeconds = 0.12f, int sampleRate = 44100);

    // Interleaved signed 16-bit samples, processed in place.
    void process(std::int16_t* samples, int frames, int channels);

    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }

private:
    float ceiling_;
    float release_;  // share of the way back to unity gain per frame
    float gain_ = 1.0f;
};

}  // namespace canopy

#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace canopy {

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate)
    : ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(std::max(sampleRate, 1))))) {}

void Limiter::process(std::int16_t* samples, int frames, int channels) {
    constexpr float full = 32767.0f;
    const float top = ceiling_ * full;
    for (int f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + static_cast<long>(f) * channels;
        int peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
        // Recover towards unity, but never further than this frame allows.
        gain_ += (1.0f - gain_) * release_;
        if (static_cast<float>(peak) * gain_ > top) gain_ = top / static_cast<float>(peak);
        if (gain_ >= 0.9999f) continue;
        for (int c = 0; c < channels; ++c) frame[c] = static_cast<std::int16_t>(std::lround(frame[c] * gain_));
    }
}

}  // namespace canopy

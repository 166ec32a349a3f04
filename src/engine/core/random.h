#pragma once
// The one seedable source of chance. Its numbers depend only on the seed, on
// every machine and library version, so replays and tests are exact.
#include <cstdint>

#include "engine/core/math.h"

namespace canopy {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint32_t next();
    // A whole number in [min, max); min when the range is empty.
    int range(int min, int max);
    // A number in [min, max].
    float range(float min, float max);
    // A uniform float in [0, 1].
    float value();
    // A uniform point inside the unit circle.
    Vec2 insideUnitCircle();

private:
    std::uint64_t s_[4];
};

}  // namespace canopy

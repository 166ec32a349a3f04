// The limiter at the end of the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/limiter.h"

using namespace canopy;

namespace {

// Stereo frames of a 440 Hz sine at `level` of full scale.
std::vector<std::int16_t> sine(float level, int frames) {
    std::vector<std::int16_t> s(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(std::lround(level * 32767 * std::sin(2 * M_PI * 440 * i / 44100.0)));
        s[2 * i] = v;
        s[2 * i + 1] = static_cast<std::int16_t>(-v);
    }
    return s;
}

int peakOf(const std::vector<std::int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
}

}  // namespace

TEST(Limiter, LeavesQuietSoundAloneAndHoldsLoudSoundUnderTheCeiling) {
    Limiter limiter(0.84f);
    auto quiet = sine(0.5f, 4410);
    const auto before = quiet;
    limiter.process(quiet.data(), 4410, 2);
    EXPECT_EQ(quiet, before);

    // Full scale, also in blocks of the device's size: never above the ceiling.
    auto loud = sine(1.0f, 44100);
    for (int at = 0; at < 44100; at += 1024) limiter.process(loud.data() + at * 2, std::min(1024, 44100 - at), 2);
    EXPECT_LE(peakOf(loud), static_cast<int>(0.84f * 32767) + 1);
    EXPECT_GT(peakOf(loud), static_cast<int>(0.80f * 32767)) << "held at the ceiling, not crushed";
}

TEST(Limiter, TheGainComesBackAfterALoudMoment) {
    Limiter limiter(0.84f, 0.12f);
    auto burst = sine(1.0f, 2205);
    limiter.process(burst.data(), 2205, 2);
    EXPECT_LT(limiter.gain(), 0.9f);
    auto after = sine(0.5f, 44100);
    limiter.process(after.data(), 44100, 2);
    EXPECT_GT(limiter.gain(), 0.999f);
    EXPECT_GT(peakOf(after, 44100, 88200), static_cast<int>(0.49f * 32767)) << "a second later, at full level again";
}

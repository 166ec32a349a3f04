#include "engine/runner/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace canopy {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that moves only when the game "works" or the pacer sleeps.
struct FakeTime {
    Clock::time_point t{};
    std::vector<double> sleeps;  // seconds slept, one entry a sleep
    FramePacer make(FramePacer::Settings s) {
        return FramePacer(s, {.now = [this] { return t; },
                              .sleepUntil =
                                  [this](Clock::time_point until) {
                                      sleeps.push_back(std::chrono::duration<double>(until - t).count());
                                      if (until > t) t = until;
                                  }});
    }
    void work(std::chrono::duration<double> d) { t += std::chrono::duration_cast<Clock::duration>(d); }
};

TEST(FramePacer, WithoutVsyncItSleepsToTheDisplayRateAndNeverSpins) {
    FakeTime time;
    FramePacer pacer = time.make({.displayHz = 60});
    pacer.endFrame();
    const auto start = time.t;
    for (int i = 0; i < 60; ++i) {
        time.work(3ms);
        EXPECT_DOUBLE_EQ(pacer.endFrame(), 1.0 / 60);
    }
    // One sleep a frame, each up to the next deadline: sixty frames, one second.
    EXPECT_EQ(time.sleeps.size(), 60u);
    EXPECT_NEAR(std::chrono::duration<double>(time.t - start).count(), 1.0, 1e-6);
    EXPECT_TRUE(pacer.sleeping());
}

TEST(FramePacer, VsyncThatDoesNotWaitIsFoundOutAndPacedBySleeping) {
    FakeTime time;
    FramePacer pacer = time.make({.displayHz = 60, .mayWaitForDisplay = true});
    pacer.endFrame();
    for (int i = 0; i < 29; ++i) {
        time.work(2ms);  // presenting returned at once
        pacer.endFrame();
    }
    EXPECT_TRUE(time.sleeps.empty());
    time.work(2ms);
    pacer.endFrame();
    EXPECT_TRUE(pacer.sleeping());
    time.sleeps.clear();
    for (int i = 0; i < 10; ++i) {
        time.work(2ms);
        pacer.endFrame();
    }
    EXPECT_EQ(time.sleeps.size(), 10u);
}

TEST(FramePacer, VsyncThatWaitsIsTrustedAndItsJitterSmoothedAway) {
    FakeTime time;
    FramePacer pacer = time.make({.displayHz = 60, .mayWaitForDisplay = true});
    pacer.endFrame();
    for (int i = 0; i < 120; ++i) {
        time.work(i % 2 ? 16.2ms : 17.1ms);  // the display's own rhythm
        EXPECT_DOUBLE_EQ(pacer.endFrame(), 1.0 / 60);
    }
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_FALSE(pacer.sleeping());
}

TEST(FramePacer, ACapSlowsFramesAndALateFrameIsNotCaughtUp) {
    FakeTime time;
    FramePacer pacer = time.make({.displayHz = 60, .capFps = 30});
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 30);
    pacer.endFrame();
    time.work(5ms);
    EXPECT_DOUBLE_EQ(pacer.endFrame(), 1.0 / 30);
    // A frame that took 100 ms reports its real length and does not sleep...
    time.work(100ms);
    time.sleeps.clear();
    EXPECT_NEAR(pacer.endFrame(), 0.1, 1e-9);
    EXPECT_TRUE(time.sleeps.empty());
    // ...and the next is paced a whole period after it, not rushed.
    time.work(5ms);
    EXPECT_DOUBLE_EQ(pacer.endFrame(), 1.0 / 30);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 1.0 / 30 - 0.005, 1e-6);
    // A cap above the display's rate changes nothing.
    EXPECT_DOUBLE_EQ(time.make({.displayHz = 60, .capFps = 144}).period(), 1.0 / 60);
}

TEST(FramePacer, ThePreciseSleepWaitsUntilTheDeadline) {
    const auto deadline = Clock::now() + 3ms;
    FramePacer::preciseSleepUntil(deadline);
    EXPECT_GE(Clock::now(), deadline);
}

}  // namespace
}  // namespace canopy

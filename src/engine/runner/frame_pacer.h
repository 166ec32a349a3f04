#pragma once
// Paces the windowed game's frames so the loop never spins. When presenting
// waits for the display (vsync that works) the pacer trusts it; otherwise
// (a software renderer, a virtual display, a driver that ignores vsync) it
// sleeps to the display's rate with a precise wait on an absolute deadline.
// A cap (--fps) below the display's rate slows either down further.
// Whether vsync really waits is measured, not taken from the driver's word.
#include <chrono>
#include <functional>

namespace canopy {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    struct Settings {
        double displayHz = 60;
        bool mayWaitForDisplay = false;  // the driver says presenting waits
        int capFps = 0;                  // 0: none
    };
    struct Hooks {
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
        std::function<void(Clock::time_point)> sleepUntil = preciseSleepUntil;
    };

    explicit FramePacer(Settings settings) : FramePacer(settings, Hooks{}) {}
    FramePacer(Settings settings, Hooks hooks);

    // Call right after presenting a frame: waits until the next frame is due
    // and returns the seconds of real time the next game frame stands for.
    // Within a tenth of a frame of the paced period, it is the period exactly,
    // so a 60 Hz display gets exactly one 60 Hz physics step a frame.
    double endFrame();

    // True while the pacer sleeps itself (no vsync in effect).
    bool sleeping() const { return !trustVsync_; }
    // The frame period it paces to, in seconds (0 while vsync alone paces).
    double period() const;
    // How long after its deadline the last sleep woke, in seconds (0 when it
    // did not sleep): the precision of the wait, for measuring.
    double wokeLateBy() const { return wokeLate_; }

    // Sleeps until `deadline` on the monotonic clock, without spinning.
    static void preciseSleepUntil(Clock::time_point deadline);

private:
    Settings settings_;
    Hooks hooks_;
    bool trustVsync_;
    Clock::time_point last_;        // when the previous frame ended
    Clock::time_point deadline_;    // when the next frame is due, while sleeping
    bool started_ = false;
    int measured_ = 0;              // frames timed while trusting vsync
    double measuredSeconds_ = 0;
    double wokeLate_ = 0;
};

}  // namespace canopy

#include "engine/runner/frame_pacer.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"

namespace canopy {

namespace {
// Frames presented, while trusting vsync, before judging whether it waits.
constexpr int kVsyncProbeFrames = 30;
// Faster than this share of the display's period on average: nothing waits.
constexpr double kVsyncShare = 0.75;
}  // namespace

FramePacer::FramePacer(Settings settings, Hooks hooks)
    : settings_(settings), hooks_(std::move(hooks)), trustVsync_(settings.mayWaitForDisplay) {
    if (!(settings_.displayHz > 0)) settings_.displayHz = 60;
}

double FramePacer::period() const {
    const double display = 1.0 / settings_.displayHz;
    const double cap = settings_.capFps > 0 ? 1.0 / settings_.capFps : 0.0;
    if (cap > display) return cap;
    return trustVsync_ ? 0.0 : display;
}

double FramePacer::endFrame() {
    Clock::time_point now = hooks_.now();
    if (!started_) {
        started_ = true;
        last_ = deadline_ = now;
        return period() > 0 ? period() : 1.0 / settings_.displayHz;
    }
    if (trustVsync_) {
        // Does presenting really wait? Judge on the frames since the start.
        measuredSeconds_ += std::chrono::duration<double>(now - last_).count();
        if (++measured_ == kVsyncProbeFrames) {
            if (measuredSeconds_ / measured_ < kVsyncShare / settings_.displayHz) {
                trustVsync_ = false;
                deadline_ = now;
                logInfo("vsync is not in effect on this display; frames are paced by sleeping");
            }
            measured_ = 0;
            measuredSeconds_ = 0;
        }
    }
    const double p = period();
    wokeLate_ = 0;
    if (p > 0) {
        const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(p));
        deadline_ += step;
        // Late by more than a frame: start afresh rather than rush to catch up.
        if (deadline_ < now - step) deadline_ = now;
        if (deadline_ > now) {
            hooks_.sleepUntil(deadline_);
            now = hooks_.now();
            wokeLate_ = std::max(0.0, std::chrono::duration<double>(now - deadline_).count());
        }
    } else {
        deadline_ = now;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    const double nominal = p > 0 ? p : 1.0 / settings_.displayHz;
    if (std::abs(dt - nominal) < 0.1 * nominal) dt = nominal;
    return dt;
}

void FramePacer::preciseSleepUntil(Clock::time_point deadline) {
    // steady_clock is the monotonic clock; an absolute deadline does not
    // drift by the time spent between computing it and going to sleep.
    const auto since = deadline.time_since_epoch();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    ts.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace canopy

#include "engine/core/routine.h"

namespace canopy {
namespace {

// Tolerance for game time sums: 30 frames of 1/60 s must count as 0.5 s.
constexpr double kTimeEpsilon = 1e-7;

bool ready(const Routine::promise_type& p, double now, std::uint64_t frame) {
    switch (p.wait) {
        case Routine::Wait::None: return true;
        case Routine::Wait::NextFrame: return frame > p.suspendedFrame;
        case Routine::Wait::Seconds: return frame > p.suspendedFrame && now + kTimeEpsilon >= p.resumeAt;
        case Routine::Wait::Child: return false;
    }
    return false;
}

// Resumes h once and records how it suspended. Returns true if it finished.
bool resumeOnce(Routine::Handle h, double now, std::uint64_t frame) {
    auto& p = h.promise();
    p.wait = Routine::Wait::None;
    h.resume();
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
    if (h.done()) return true;
    p.suspendedFrame = frame;
    if (p.wait == Routine::Wait::Seconds) p.resumeAt = now + p.waitSeconds;
    return false;
}

// Steps a routine: first its awaited child, then itself while it can go on.
bool step(Routine::Handle h, double now, std::uint64_t frame, bool first) {
    auto& p = h.promise();
    if (!first) {
        if (p.wait == Routine::Wait::Child) {
            if (!step(p.child, now, frame, false)) return false;
            p.child.destroy();
            p.child = {};
        } else if (!ready(p, now, frame)) {
            return false;
        }
    }
    for (;;) {
        if (resumeOnce(h, now, frame)) return true;
        if (p.wait != Routine::Wait::Child) return false;
        // A nested routine's first step runs at once, like any routine begun.
        if (!step(p.child, now, frame, true)) return false;
        p.child.destroy();
        p.child = {};
    }
}

}  // namespace

bool Routine::advance(double now, std::uint64_t frame, bool first) {
    if (!handle_ || handle_.done()) return true;
    return step(handle_, now, frame, first);
}

}  // namespace canopy

#pragma once
// Delayed routines as C++20 coroutines. A routine is a member function that
// returns Routine and co_awaits seconds(s), nextFrame() or another Routine:
//
//   Routine Player::ArrowTime() {
//       co_await seconds(0.5f);
//       ...
//   }
//
// Beginning one (Behaviour::startRoutine) runs it at once up to its first
// wait. A wait of s seconds resumes on the first later frame at which s
// seconds of scaled game time have passed; the routine ends with its object.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace canopy {

struct WaitSeconds {
    float seconds;
};
struct WaitNextFrame {};

inline WaitSeconds seconds(float s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Seconds, NextFrame, Child };

    struct promise_type {
        Wait wait = Wait::None;
        float waitSeconds = 0;
        double resumeAt = 0;          // game time at which a seconds-wait is over
        std::uint64_t suspendedFrame = 0;
        Handle child;                 // an awaited nested routine, owned here
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) {
            wait = Wait::Seconds;
            waitSeconds = w.seconds;
            return {};
        }
        Awaiter await_transform(WaitNextFrame) {
            wait = Wait::NextFrame;
            return {};
        }
        Awaiter await_transform(Routine&& nested) {
            wait = Wait::Child;
            child = nested.release();
            return {};
        }
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    // Runs the routine (and any nested routine it awaits) as far as it can go
    // at game time `now` in frame `frame`. `first` marks the step that runs when
    // the routine is begun, which ignores waits. Returns true when finished.
    // An exception escaping the routine finishes it and is rethrown.
    bool advance(double now, std::uint64_t frame, bool first = false);

private:
    Handle handle_;
};

}  // namespace canopy

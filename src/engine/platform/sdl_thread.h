#pragma once
// A thread of SDL's own, for work that calls SDL away from the game's thread.
// SDL keeps some things per thread (the text of the last error) and frees
// them only for the threads it started itself: a thread of the standard
// library that met an SDL error (a broken sound or picture) would leak it.
#include <exception>
#include <functional>

struct SDL_Thread;

namespace canopy::platform {

class SdlThread {
public:
    SdlThread() = default;
    ~SdlThread() { wait(); }
    SdlThread(const SdlThread&) = delete;
    SdlThread& operator=(const SdlThread&) = delete;

    // Runs `work` on a new thread; false, with nothing run, when no thread
    // can be had (the caller may then do the work itself).
    bool start(std::function<void()> work, const char* name);
    // Waits for the work to end. What it threw is kept for rethrow().
    void wait();
    // Waits, then throws again what the work threw, if anything.
    void rethrow();

private:
    static int run(void* self);
    std::function<void()> work_;
    std::exception_ptr failure_;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace canopy::platform

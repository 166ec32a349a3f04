#include "engine/platform/sdl_thread.h"

#include <SDL_thread.h>

#include <utility>

namespace canopy::platform {

bool SdlThread::start(std::function<void()> work, const char* name) {
    wait();
    work_ = std::move(work);
    failure_ = nullptr;
    // Started with the default stack size: SDL_CreateThread would read SDL's
    // settings for one, which another thread may be changing (sdl_settings.h).
    thread_ = SDL_CreateThreadWithStackSize(&SdlThread::run, name, 0, this);
    return thread_ != nullptr;
}

int SdlThread::run(void* self) {
    auto& t = *static_cast<SdlThread*>(self);
    try {
        t.work_();
    } catch (...) {
        t.failure_ = std::current_exception();
    }
    return 0;
}

void SdlThread::wait() {
    if (!thread_) return;
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
}

void SdlThread::rethrow() {
    wait();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace canopy::platform

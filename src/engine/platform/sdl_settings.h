#pragma once
// SDL keeps its settings (hints) in one list for the whole process, which it
// reads and extends without a lock of its own: starting the video system,
// creating a renderer and opening a pad add entries, and SDL's WAV reader
// reads three settings on every file. While the window opens, the first
// scene is built on another thread, so the two sides take turns through this
// lock: opening the window holds it, and decoding a WAV sound takes it. It
// guards SDL's own list, not any state of the game.
#include <mutex>

namespace canopy::platform {

inline std::mutex& sdlSettingsLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace canopy::platform

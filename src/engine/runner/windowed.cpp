#include "engine/runner/windowed.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/platform/sdl_settings.h"
#include "engine/platform/sdl_thread.h"
#include "engine/settings/settings.h"
#include "engine/render/presentation.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/runner/frame_pacer.h"
#include "engine/runner/input_script.h"
#include "engine/runner/options.h"

namespace canopy {

int runWindowed(Engine& engine, const RunOptions& options, const InputScript* script, const std::string& title,
                const std::function<void()>& loadFirstScene) {
    std::string error;
    // The window as the player left it last time, unless the command line says otherwise.
    WindowPlacement placement = Settings::current(engine).window;
    if (options.fullscreen) placement.fullscreen = *options.fullscreen;
    InputRecorder recorder;
    if (!options.recordFile.empty() && !recorder.open(options.recordFile, error)) {
        std::cerr << "canopy: --record: " << error << "\n";
        return 1;
    }
    // The first scene is built while the window opens. Opening it is mostly
    // waiting on the display server (dozens of round trips, slow when the
    // machine is busy), building the scene is the game's own work, and the
    // two share almost nothing: the window code touches only SDL's video, and
    // the scene is neither drawn nor the engine touched here until both are
    // done. The one thing both reach is SDL's list of settings, which opening
    // the window extends and the scene's WAV sounds read: they take turns
    // (sdl_settings.h). The scene saw no window before either, so it builds
    // just the same.
    std::unique_ptr<Window> window;
    {
        platform::SdlThread firstScene;
        // Built here and now where no thread can be had.
        if (!firstScene.start(loadFirstScene, "first scene")) loadFirstScene();
        {
            std::lock_guard settings(platform::sdlSettingsLock());
            window = Window::open(title, placement, error);
        }
        firstScene.rethrow();
    }
    if (!window) {
        std::cerr << "canopy: " << error << "\n";
        return 1;
    }
    if (!engine.subsystem<Renderer>()) addPresentation(engine);
    Renderer* renderer = engine.subsystem<Renderer>();
    renderer->attach(window->renderer());

    std::ofstream frameTimes;
    if (!options.frameTimesFile.empty()) {
        frameTimes.open(options.frameTimesFile, std::ios::binary | std::ios::trunc);
        if (!frameTimes) std::cerr << "canopy: cannot write the frame times file " << options.frameTimesFile << "\n";
    }
    FramePacer pacer({.displayHz = static_cast<double>(window->refreshRate()),
                      .mayWaitForDisplay = window->mayWaitForDisplay(),
                      .capFps = options.fpsGiven ? options.fps : 0});
    double dt = pacer.endFrame();
    std::uint64_t frameIndex = 0;
    double elapsed = 0;  // seconds of the run when this frame starts, as a script times it
    // Full screen as the settings last asked for it: the game's options can
    // change it, and the window follows.
    bool askedFullscreen = Settings::current(engine).window.fullscreen;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Clock::time_point frameStart = Clock::now();
    while (window->pollEvents(engine.input) && !engine.quitRequested()) {
        if (script) script->feed(frameIndex, engine.input);
        if (const bool asked = Settings::current(engine).window.fullscreen; asked != askedFullscreen) {
            askedFullscreen = asked;
            window->setFullscreen(asked);
        }
        if (std::optional<WindowPlacement> changed = window->takeChange()) {
            Settings::current(engine).window = *changed;
            askedFullscreen = changed->fullscreen;
            saveSettings(engine);
        }
        recorder.record(elapsed, engine.input.queued());
        elapsed += dt;
        // One game frame per displayed frame; the fixed physics step inside
        // the engine keeps the simulation the same at 60, 120 or 144 Hz.
        engine.frame(static_cast<float>(dt));
        ++frameIndex;
        const Clock::time_point drawn = Clock::now();
        window->present();
        if (frameTimes) {
            // When the frame was shown, then where its time went: the game's
            // own work (events, logic, drawing), handing the picture to the
            // display, and how late the pacer's sleep woke before it.
            const Clock::time_point presented = Clock::now();
            const auto shown = std::chrono::system_clock::now().time_since_epoch();
            char line[96];
            std::snprintf(line, sizeof line, "%.3f %.3f %.3f %.3f\n", std::chrono::duration<double, std::milli>(shown).count(),
                          ms(drawn - frameStart), ms(presented - drawn), pacer.wokeLateBy() * 1000.0);
            frameTimes << line;
        }
        dt = pacer.endFrame();
        frameStart = Clock::now();
    }
    // Captures still being written reach their files, and any that failed
    // the log, while the data folder's log is still open.
    renderer->finishCaptures();
    // Textures go before the renderer they belong to.
    renderer->attach(nullptr);
    return 0;
}

}  // namespace canopy

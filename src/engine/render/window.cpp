#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/presentation.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_input.h"
#include "engine/render/sdl_pointer.h"
#include "engine/runner/input_script.h"
#include "engine/runner/options.h"

namespace canopy {

namespace {

// The display's refresh rate, for pacing frames when vsync is not available.
int refreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace

int runWindowed(Engine& engine, const RunOptions& options, const InputScript* script) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        std::cerr << "canopy: cannot start the video system: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Canopy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "canopy: cannot open a window: " << SDL_GetError() << "\n";
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        std::cerr << "canopy: cannot draw into the window: " << SDL_GetError() << "\n";
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer, &info);
    const bool vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;

    if (!engine.subsystem<Renderer>()) addPresentation(engine, options);
    Renderer* renderer = engine.subsystem<Renderer>();
    renderer->attach(sdlRenderer);

    std::ofstream frameTimes;
    if (!options.frameTimesFile.empty()) {
        frameTimes.open(options.frameTimesFile, std::ios::binary | std::ios::trunc);
        if (!frameTimes) std::cerr << "canopy: cannot write the frame times file " << options.frameTimesFile << "\n";
    }
    SdlInput input;
    SdlPointer pointer;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    std::uint64_t frameIndex = 0;
    bool running = true;
    while (running && !engine.quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
                const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            input.handle(e, engine.input);
            pointer.handle(e, engine.input, window, sdlRenderer);
        }
        if (script) script->feed(frameIndex, engine.input);
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>((now - last) / frequency);
        last = now;
        // One game frame per displayed frame; the fixed physics step inside
        // the engine keeps the simulation the same at 60, 120 or 144 Hz.
        engine.frame(dt);
        ++frameIndex;
        SDL_RenderPresent(sdlRenderer);
        if (frameTimes) {
            const auto shown = std::chrono::system_clock::now().time_since_epoch();
            char line[32];
            std::snprintf(line, sizeof line, "%.3f\n", std::chrono::duration<double, std::milli>(shown).count());
            frameTimes << line;
        }
        if (!vsync) {
            const double frameSeconds = 1.0 / refreshRate(window);
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < frameSeconds) SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
    }
    // Textures go before the renderer they belong to.
    renderer->attach(nullptr);
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace canopy

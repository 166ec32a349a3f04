#include "engine/render/window.h"

#include <SDL.h>

#include <iostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sdl_input.h"
#include "engine/runner/input_script.h"
#include "engine/runner/options.h"

namespace canopy {

int runWindowed(Engine& engine, const RunOptions& /*options*/, const InputScript* script) {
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
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);

    SdlInput input;
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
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
        }
        if (script) script->feed(frameIndex, engine.input);
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>((now - last) / frequency);
        last = now;
        engine.frame(dt);
        ++frameIndex;
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 24, 40, 32, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        } else {
            SDL_Delay(16);
        }
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace canopy

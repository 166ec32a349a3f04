#include "engine/render/window.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/sdl_input.h"
#include "engine/render/sdl_pointer.h"

namespace canopy {

namespace {

// Whether OpenGL here is rasterised on the CPU (Mesa's llvmpipe or softpipe,
// a machine without a graphics driver): SDL's own software renderer then
// costs several times less CPU a frame for the same picture.
bool rasterisedOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") == std::string_view::npos)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string_view gl(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (gl.find(cpu) != std::string_view::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, const WindowPlacement& placement,
                                     std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->placement_ = placement;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, placement.width,
                                  placement.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    // Where the window goes back to when full screen ends; a window that
    // opens full screen returns to the remembered size, centred.
    w->windowedW_ = placement.width;
    w->windowedH_ = placement.height;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Unless the player chose a driver (SDL_RENDER_DRIVER), OpenGL emulated
    // on the CPU gives way to the software renderer, presenting straight to
    // the display rather than through that OpenGL.
    if (w->renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && rasterisedOnTheCpu(w->renderer_)) {
        SDL_DestroyRenderer(w->renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        if (w->renderer_) logInfo("OpenGL is rasterised on the CPU here; drawing with the software renderer instead");
    }
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) && !(info.flags & SDL_RENDERER_SOFTWARE);
    w->keys_ = std::make_unique<SdlInput>();
    w->pointer_ = std::make_unique<SdlPointer>();
    return w;
}

Window::~Window() {
    keys_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Window::pollEvents(Input& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            setFullscreen(!placement_.fullscreen);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                   !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
            // Only the window's own size is remembered, not the screen's.
            if (e.window.data1 != placement_.width || e.window.data2 != placement_.height) {
                placement_.width = e.window.data1;
                placement_.height = e.window.data2;
                changed_ = true;
            }
        }
        keys_->handle(e, input);
        pointer_->handle(e, input, window_, renderer_);
    }
    return open;
}

void Window::present() { SDL_RenderPresent(renderer_); }

void Window::setFullscreen(bool on) {
    if (on == placement_.fullscreen) return;
    // Without a window manager (a bare X server, a kiosk) nobody grants the
    // full-screen request: SDL reports the screen's size while the window
    // keeps its old one, and the game draws a picture larger than the window.
    // Moving and sizing the window ourselves, before asking and after
    // leaving, gives the same result with or without a manager.
    if (on) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        windowedPlaced_ = true;
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) == 0) {
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (!on && windowedW_ > 0 && windowedH_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        if (windowedPlaced_) SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        else SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    placement_.fullscreen = on;
    changed_ = true;
}

std::optional<WindowPlacement> Window::takeChange() {
    if (!changed_) return std::nullopt;
    changed_ = false;
    return placement_;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

}  // namespace canopy

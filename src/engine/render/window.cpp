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

// The window's smallest size: the game's picture stays legible above it.
constexpr int kSmallestWidth = 320, kSmallestHeight = 180;

}  // namespace

ScreenArea placeWindow(int width, int height, const ScreenArea& free) {
    int w = std::max(width, kSmallestWidth), h = std::max(height, kSmallestHeight);
    if (free.w > 0 && free.h > 0 && (w > free.w || h > free.h)) {
        // The side that meets the screen's edge first takes the screen's length.
        const long long wide = static_cast<long long>(free.w) * h, tall = static_cast<long long>(free.h) * w;
        const int fw = wide <= tall ? free.w : static_cast<int>(static_cast<long long>(w) * free.h / h);
        const int fh = wide <= tall ? static_cast<int>(static_cast<long long>(h) * free.w / w) : free.h;
        w = std::max(kSmallestWidth, fw);
        h = std::max(kSmallestHeight, fh);
    }
    // A screen smaller than the smallest window still shows its top left.
    return {free.x + std::max(0, (free.w - w) / 2), free.y + std::max(0, (free.h - h) / 2), w, h};
}

ScreenArea Window::screen(bool usable) const {
    const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    SDL_Rect r{};
    if ((usable ? SDL_GetDisplayUsableBounds(display, &r) : SDL_GetDisplayBounds(display, &r)) != 0) return {};
    return {r.x, r.y, r.w, r.h};
}

std::unique_ptr<Window> Window::open(const std::string& title, const WindowPlacement& placement,
                                     std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->placement_ = placement;
    // The remembered size, no larger than this screen. Full screen opens over
    // the whole display at once: without a window manager nobody moves a
    // window there, and a centred one larger than the screen would keep its
    // place half off it, showing only the picture's top left.
    const ScreenArea free = w->screen(true), whole = w->screen(false);
    const ScreenArea windowed =
        free.w > 0 ? placeWindow(placement.width, placement.height, free)
                   : ScreenArea{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, placement.width, placement.height};
    const ScreenArea at = placement.fullscreen && whole.w > 0 ? whole : windowed;
    w->window_ = SDL_CreateWindow(title.c_str(), at.x, at.y, at.w, at.h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, kSmallestWidth, kSmallestHeight);
    // Where the window goes back to when full screen ends; a window that
    // opens full screen returns to the remembered size, centred.
    w->windowedW_ = windowed.w;
    w->windowedH_ = windowed.h;
    if (windowed.w != placement.width || windowed.h != placement.height) w->shrunkW_ = windowed.w, w->shrunkH_ = windowed.h;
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
            // Only the window's own size is remembered, not the screen's,
            // nor the smaller one a small screen made of it.
            const bool shrunk = e.window.data1 == shrunkW_ && e.window.data2 == shrunkH_;
            if (!shrunk && (e.window.data1 != placement_.width || e.window.data2 != placement_.height)) {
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
        if (const ScreenArea whole = screen(false); whole.w > 0) {
            SDL_SetWindowPosition(window_, whole.x, whole.y);
            SDL_SetWindowSize(window_, whole.w, whole.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (!on && windowedW_ > 0 && windowedH_ > 0) {
        // Back to the old size and place, shrunk to the screen it is on now.
        const ScreenArea free = screen(true);
        if (free.w <= 0) {
            SDL_SetWindowSize(window_, windowedW_, windowedH_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            const ScreenArea back = placeWindow(windowedW_, windowedH_, free);
            if (back.w != placement_.width || back.h != placement_.height) shrunkW_ = back.w, shrunkH_ = back.h;
            SDL_SetWindowSize(window_, back.w, back.h);
            if (windowedPlaced_ && back.w == windowedW_ && back.h == windowedH_)
                SDL_SetWindowPosition(window_, windowedX_, windowedY_);
            else SDL_SetWindowPosition(window_, back.x, back.y);
        }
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

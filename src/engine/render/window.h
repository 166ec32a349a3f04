#pragma once
// The game's window: an SDL window and the SDL renderer the view draws into,
// its events turned into input (keys, controllers, mouse and fingers), F11
// for full screen. The frame loop that uses it lives with the runner.
#include <memory>
#include <optional>
#include <string>

#include "engine/settings/settings.h"

struct SDL_Renderer;
struct SDL_Window;

namespace canopy {

class Input;
class SdlInput;
class SdlPointer;

// A rectangle of the desktop, in screen pixels.
struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// Where a window of `width` x `height` goes on a screen whose free area is
// `free`: centred, and shrunk (keeping its shape) when it would not fit, so
// that no part of the game lies off the screen; never below the window's
// smallest size.
ScreenArea placeWindow(int width, int height, const ScreenArea& free);

class Window {
public:
    // Starts the video system and opens a resizable window of the placement's
    // size (shrunk to the screen when larger), full screen when it says so;
    // nullptr with `error` set when either cannot be done.
    static std::unique_ptr<Window> open(const std::string& title, const WindowPlacement& placement,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every pending event into `input`; false once the window was closed.
    bool pollEvents(Input& input);
    void present();
    // The placement once the player resized the window or toggled full
    // screen (F11, or setFullscreen), each change once; otherwise nothing.
    std::optional<WindowPlacement> takeChange();
    void setFullscreen(bool on);

    SDL_Renderer* renderer() const { return renderer_; }
    // The display's refresh rate in Hz; 60 when the display does not say.
    int refreshRate() const;
    // Whether presenting may wait for the display. SDL's software renderer
    // reports vsync whether or not anything waits, so it never counts.
    bool mayWaitForDisplay() const { return vsync_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlInput> keys_;
    std::unique_ptr<SdlPointer> pointer_;
    bool vsync_ = false;
    WindowPlacement placement_;
    bool changed_ = false;
    // The window's place before it went full screen; unknown when it opened full screen.
    bool windowedPlaced_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    // The size a screen smaller than the remembered one made of the window.
    int shrunkW_ = -1, shrunkH_ = -1;
    // The display the window is on, whole and without the desktop's panels.
    ScreenArea screen(bool usable) const;
};

}  // namespace canopy

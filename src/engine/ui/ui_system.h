#pragma once
// Pointer dispatch to screen buttons: the mouse and every finger on a touch
// screen (Input::touches) press buttons independently, so a held run button
// and a tapped jump button both work.
#include <map>
#include <set>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/live_list.h"
#include "engine/core/subsystem.h"
#include "engine/ui/layout.h"

namespace canopy {

class Canvas;
class UIButton;
class UINavigation;

class UISystem : public Subsystem {
public:
    // The screen the widgets are laid out on, in pixels; the safe area is the
    // part clear of notches and rounded corners (the whole screen by default).
    void setScreen(Vec2 size, ScreenRect safeArea);
    void setScreen(Vec2 size) { setScreen(size, {0, 0, size.x, size.y}); }
    Vec2 screenSize() const { return screen_; }
    ScreenRect safeArea() const { return safeArea_; }

    // Every live canvas of `scene`, laid out on the screen.
    std::vector<UINode> layout(const Scene& scene);
    // What the keys can reach, laid out as layout() lays it out: the canvas
    // of the lowest navigation on screen and every canvas drawn over it (the
    // tail of layout()); nothing while no navigation is on screen, as in a
    // level whose panels are shut, where the arrows only move the hero.
    std::vector<UINode> navigationLayout(const Scene& scene);
    void add(Canvas& canvas);
    void add(UINavigation& navigation);
    UISystem();
    ~UISystem() override;

    // Runs at the start of the frame, once the frame's touches and keys are known.
    void beginFrame(Engine& engine) override;

    // The button the keyboard or joystick focus is on, while it is shown
    // (from the first navigation key until a pointer is used).
    UIButton* focused() const { return focusShown_ ? focused_.get() : nullptr; }

private:
    void release(int pointer, const std::vector<UINode>* nodes, Vec2 at);
    void navigate(Engine& engine);
    std::vector<Canvas*> canvasesOf(const Scene& scene);

    Vec2 screen_{1280, 720};
    ScreenRect safeArea_{0, 0, 1280, 720};
    std::map<int, Handle<UIButton>> pressed_;  // pointer id -> the button it went down on
    std::set<int> seen_;                       // pointers down at the end of the last frame
    Handle<UIButton> focused_;
    bool focusShown_ = false;
    Vec2 lastStick_;                           // the stick moves the focus once per push
    LiveList<Canvas> canvases_;
    LiveList<UINavigation> navigations_;
};

}  // namespace canopy

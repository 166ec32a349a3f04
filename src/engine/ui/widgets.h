#pragma once
// Screen widgets: a canvas with rectangles laid out from a landscape
// reference size, text labels, images, buttons and groups.
// Layout units are reference pixels with y up from the bottom of the parent;
// the canvas scales them to the screen.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/core/reflection.h"
#include "engine/render/components.h"
#include "engine/render/sprite.h"

namespace canopy {

// The root of a screen layout: its children are laid out over the screen's
// safe area, scaled so that the whole reference rectangle always fits.
class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other)
        : Component(other), referenceWidth(other.referenceWidth), referenceHeight(other.referenceHeight), sortingOrder(other.sortingOrder) {}
    ~Canvas() override;
    float referenceWidth = 1280;
    float referenceHeight = 720;
    int sortingOrder = 0;                 // higher canvases draw on top and take pointers first

    void onLiveChanged(bool live) override;

private:
    friend class LiveList<Canvas>;
    LiveList<Canvas>::Hook liveHook_;
};

// A rectangle within its parent's: anchors as fractions of the parent,
// a pivot as a fraction of itself, an offset of the pivot from the anchors
// and a size added to the anchors' span. localScale scales it (and its
// children) about the pivot. An object without one fills its parent.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 size{100, 100};
    Vec3 localScale{1, 1, 1};
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class UIText : public Component {
public:
    std::string text;
    Color color = Color::white();
    float size = 32;                      // line height in reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::shared_ptr<const Font> font;     // empty: the default font
};

// A picture stretched over its rectangle, or a plain colour without one.
class UIImage : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::white();
    bool raycastTarget = true;            // takes pointers (and so covers what lies below)
};

// One entry point a button calls. Either `target` as "Object/Component.Method"
// (an object path; "Component." may be left out, and "Method" alone means the
// button's own object), or `object` with `method` (and optionally `component`).
// `argument` goes to an entry point that takes one value.
struct UICall {
    std::string target;
    Handle<GameObject> object;
    std::string component;
    std::string method;
    Json argument;

    static UICall to(std::string target) {
        UICall c;
        c.target = std::move(target);
        return c;
    }
    static UICall on(GameObject& object, std::string method, Json argument = {}) {
        UICall c;
        c.object = Handle<GameObject>(&object);
        c.method = std::move(method);
        c.argument = std::move(argument);
        return c;
    }

    // Calls it; false (logged, naming `caller` as a `kind`, e.g. "button
    // \"Play\"") when it names nothing.
    bool invoke(GameObject& caller, std::string_view kind = "button") const;
};

template <>
struct FieldTraits<UICall> {
    static const char* typeName() { return "call"; }
    static Json toJson(const UICall& c);
    static void fromJson(UICall& c, const Json& j, FieldContext& ctx);
    static void remap(UICall& c, const RemapFn& fn) { FieldTraits<Handle<GameObject>>::remap(c.object, fn); }
};

// Pointer down and up go to the button a finger pressed (each finger its own
// button); click follows up when the finger lifts over the same button.
class UIButton : public Component {
public:
    UIButton() = default;
    // A copy is a fresh button: nothing holds it down.
    UIButton(const UIButton& o)
        : Component(o), interactable(o.interactable), onClick(o.onClick), onPointerDown(o.onPointerDown),
          onPointerUp(o.onPointerUp), pressedSprite(o.pressedSprite) {}

    bool interactable = true;
    std::vector<UICall> onClick;
    std::vector<UICall> onPointerDown;
    std::vector<UICall> onPointerUp;
    // Shown by the UIImage on the same object while the button is held; without
    // one the held button's image is drawn darker.
    std::shared_ptr<const Sprite> pressedSprite;

    bool pressed() const { return pressCount_ > 0; }

private:
    friend class UISystem;
    int pressCount_ = 0;
};

// Keyboard and joystick focus for the buttons below it: the arrow keys (the
// joystick's pad or stick) move the focus to the nearest usable button in
// that direction, Return (the joystick's south button) presses it as a tap
// would. The first move shows the focus on `firstSelected` (or the button
// nearest the top left). When several are on screen, the top-most one with
// a usable button takes the keys.
class UINavigation : public Component {
public:
    ~UINavigation() override;
    Handle<UIButton> firstSelected;

    void onLiveChanged(bool live) override;

private:
    friend class LiveList<UINavigation>;
    LiveList<UINavigation>::Hook liveHook_;
};

// Fades and locks everything below it: alpha multiplies down the hierarchy;
// a group not interactable, or fully transparent, lets no button inside work.
class UIGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;           // false: pointers pass through to what lies below
};

}  // namespace canopy

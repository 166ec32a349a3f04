#pragma once
// Where each widget of the scene's canvases lands on the screen, and what a
// pointer there would touch.
#include <vector>

#include "engine/core/math.h"

namespace canopy {

class Canvas;
class GameObject;
class Scene;
class UIButton;

// Screen pixels, origin top-left, y down.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const ScreenRect&) const = default;
};

// The scale from reference pixels to screen pixels: the largest at which the
// whole reference rectangle fits on the screen, so nothing laid out for
// 1280x720 falls off a wider or taller screen.
float canvasScale(const Canvas& canvas, Vec2 screenSize);

struct UINode {
    GameObject* object = nullptr;
    ScreenRect rect;
    float scale = 1;            // reference pixels to screen pixels, with local scales
    float alpha = 1;            // product of the groups above, clamped to 0..1
    bool interactable = true;   // every group above is interactable
    bool blocksRaycasts = true; // every group above takes pointers
};

// Every active widget object of every canvas, in drawing order (canvases by
// sorting order, then parents before children, siblings in order).
std::vector<UINode> layoutCanvases(const Scene& scene, Vec2 screenSize, ScreenRect safeArea);
// The same for these canvases (in the order they were made, for equal sorting orders).
std::vector<UINode> layoutCanvases(std::vector<Canvas*> canvases, Vec2 screenSize, ScreenRect safeArea);
// These canvases in drawing order, the switched-off ones left out: by
// sorting order, equal ones in the order given.
std::vector<Canvas*> drawingOrder(std::vector<Canvas*> canvases);
// One canvas's widgets (the canvas first), added to `out`.
void layoutCanvas(Canvas& canvas, Vec2 screenSize, ScreenRect safeArea, std::vector<UINode>& out);

// The button a pointer at `p` presses, or nullptr when nothing usable is
// there (a covering image, a locked group). The top-most target decides.
UIButton* buttonAt(const std::vector<UINode>& nodes, Vec2 p);

}  // namespace canopy

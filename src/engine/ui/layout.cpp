/*
 * Turns canvases into a flat list of screen rectangles and finds the button under a point in it. A
 * `Frame` carries the parent's rectangle, map, alpha and flags down the hierarchy; `visit` adjusts
 * a copy for each object, adds a node and recurses. Order is what ties the two halves together:
 * later nodes lie over earlier ones, so `buttonAt` reads the list from the back.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/ui/widgets.h"

namespace canopy {

namespace {

// Maps a layout point (reference pixels, y up) to the screen.
struct Map {
    Vec2 offset;
    Vec2 k;
    Vec2 apply(Vec2 p) const { return {offset.x + k.x * p.x, offset.y + k.y * p.y}; }
};

struct Frame {
    Vec2 min, size;
    Map map;
    float alpha = 1;
    bool interactable = true, blocksRaycasts = true;
};

void visit(GameObject& obj, const Frame& parent, std::vector<UINode>& out) {
    if (!obj.activeInHierarchy()) return;
    Frame f = parent;
    if (auto* r = obj.getComponent<UIRect>()) {
        const Vec2 aMin{parent.min.x + r->anchorMin.x * parent.size.x, parent.min.y + r->anchorMin.y * parent.size.y};
        const Vec2 aMax{parent.min.x + r->anchorMax.x * parent.size.x, parent.min.y + r->anchorMax.y * parent.size.y};
        const Vec2 span = aMax - aMin;
        // With equal anchors the span is zero and `size` is the whole size; with anchors apart it
        // adds to the stretch: anchors 0 and 1 in a parent 1280 wide with a size of -40 give 1240.
        f.size = span + r->size;
        const Vec2 pivotPos{aMin.x + span.x * r->pivot.x + r->anchoredPosition.x,
                            aMin.y + span.y * r->pivot.y + r->anchoredPosition.y};
        f.min = {pivotPos.x - f.size.x * r->pivot.x, pivotPos.y - f.size.y * r->pivot.y};
        // Scaling about the pivot: q -> pivot + (q - pivot) * s, then the parent's map.
        const Vec2 s{r->localScale.x, r->localScale.y};
        f.map.k = {parent.map.k.x * s.x, parent.map.k.y * s.y};
        // Under an identity parent map, pivot x 640 and scale 2 give an offset of -640: 590 lands
        // on 540 and 690 on 740, while 640 stays put.
        f.map.offset = parent.map.apply({pivotPos.x * (1 - s.x), pivotPos.y * (1 - s.y)});
    }
    for (auto* g : obj.getComponents<UIGroup>()) {
        if (!g->enabled()) continue;
        f.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        // The flags can only turn false on the way down, so an inner group cannot unlock what an
        // outer one locked.
        f.interactable = f.interactable && g->interactable;
        f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
    }
    const Vec2 a = f.map.apply(f.min), b = f.map.apply(f.min + f.size);
    UINode node;
    node.object = &obj;
    // The root map flips y and a negative local scale flips an axis again, so the corners are
    // sorted to keep width and height from going negative.
    node.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    node.scale = std::abs(f.map.k.y);
    node.alpha = f.alpha;
    node.interactable = f.interactable;
    node.blocksRaycasts = f.blocksRaycasts;
    out.push_back(node);
    for (auto* child : obj.transform.children()) visit(child->gameObject(), f, out);
}

}  // namespace

float canvasScale(const Canvas& canvas, Vec2 screenSize) {
    if (canvas.referenceWidth <= 0 || canvas.referenceHeight <= 0) return 1;
    // A 2400x1080 screen with a 1280x720 reference gives min(1.875, 1.5) = 1.5.
    return std::min(screenSize.x / canvas.referenceWidth, screenSize.y / canvas.referenceHeight);
}

std::vector<UINode> layoutCanvases(const Scene& scene, Vec2 screenSize, ScreenRect safeArea) {
    return layoutCanvases(scene.findObjectsOfType<Canvas>(), screenSize, safeArea);
}

std::vector<Canvas*> drawingOrder(std::vector<Canvas*> canvases) {
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

void layoutCanvas(Canvas& c, Vec2 screenSize, ScreenRect safeArea, std::vector<UINode>& out) {
    const float s = canvasScale(c, screenSize);
    // A screen without area adds no nodes, and the divisions below never see a zero scale.
    if (s <= 0) return;
    Frame root;
    root.size = {safeArea.w / s, safeArea.h / s};
    // Layout point (0, 0) is the safe area's bottom-left corner; the negative y factor turns y up
    // into y down.
    root.map = {{safeArea.x, safeArea.y + safeArea.h}, {s, -s}};
    // The canvas object itself is the root and is not laid out by a rect.
    GameObject& obj = c.gameObject();
    for (auto* g : obj.getComponents<UIGroup>()) {
        if (!g->enabled()) continue;
        root.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        root.interactable = root.interactable && g->interactable;
        root.blocksRaycasts = root.blocksRaycasts && g->blocksRaycasts;
    }
    out.push_back({&obj, safeArea, s, root.alpha, root.interactable, root.blocksRaycasts});
    for (auto* child : obj.transform.children()) visit(child->gameObject(), root, out);
}

std::vector<UINode> layoutCanvases(std::vector<Canvas*> canvases, Vec2 screenSize, ScreenRect safeArea) {
    std::vector<UINode> out;
    for (Canvas* c : drawingOrder(std::move(canvases))) layoutCanvas(*c, screenSize, safeArea, out);
    return out;
}

UIButton* buttonAt(const std::vector<UINode>& nodes, Vec2 p) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // Nothing fully transparent or set to let pointers through is hit.
        if (it->alpha <= 0 || !it->blocksRaycasts || !it->rect.contains(p)) continue;
        GameObject& obj = *it->object;
        auto* image = obj.getComponent<UIImage>();
        auto* own = obj.getComponent<UIButton>();
        const bool target = (image && image->enabled() && image->raycastTarget) || (own && own->enabled());
        if (!target) continue;
        UIButton* button = obj.getComponentInParent<UIButton>();
        // An unusable button ends the search instead of continuing it, so nothing beneath it is
        // pressed through it.
        if (!button || !button->enabled() || !button->interactable || !it->interactable) return nullptr;
        return button;
    }
    return nullptr;
}

}  // namespace canopy

#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace canopy {

namespace {
void fire(UIButton& b, const std::vector<UICall>& calls) {
    // A call may destroy or switch the button; copy first and stop if gone.
    const std::vector<UICall> copy = calls;
    Handle<UIButton> self(&b);
    for (const UICall& c : copy) {
        if (!self) return;
        c.invoke(self->gameObject());
    }
}
}  // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;
void UISystem::add(Canvas& canvas) { canvases_.add(canvas); }
void UISystem::add(UINavigation& navigation) { navigations_.add(navigation); }

std::vector<Canvas*> UISystem::canvasesOf(const Scene& scene) {
    canvases_.adoptFrom(scene);
    std::vector<Canvas*> canvases;
    canvases.reserve(canvases_.size());
    canvases_.forEach([&](Canvas& c) {
        if (&c.scene() == &scene) canvases.push_back(&c);
    });
    return canvases;
}

std::vector<UINode> UISystem::layout(const Scene& scene) { return layoutCanvases(canvasesOf(scene), screen_, safeArea_); }

namespace {
bool within(const GameObject& obj, const GameObject& root) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o == &root) return true;
    return false;
}
}  // namespace

std::vector<UINode> UISystem::navigationLayout(const Scene& scene) {
    navigations_.adoptFrom(scene);
    std::vector<const GameObject*> navigations;
    navigations_.forEach([&](UINavigation& n) {
        if (&n.scene() == &scene) navigations.push_back(&n.gameObject());
    });
    std::vector<UINode> out;
    if (navigations.empty()) return out;
    // Canvases drawn under every navigation's own cannot cover its buttons:
    // they are left out.
    const std::vector<Canvas*> order = drawingOrder(canvasesOf(scene));
    auto holdsOne = [&](const Canvas* c) {
        const GameObject& root = c->gameObject();
        return std::any_of(navigations.begin(), navigations.end(),
                           [&](const GameObject* n) { return within(*n, root) || within(root, *n); });
    };
    for (auto it = std::find_if(order.begin(), order.end(), holdsOne); it != order.end(); ++it)
        layoutCanvas(**it, screen_, safeArea_, out);
    return out;
}

void UISystem::setScreen(Vec2 size, ScreenRect safeArea) {
    screen_ = size;
    safeArea_ = safeArea;
}

void UISystem::release(int pointer, const std::vector<UINode>* nodes, Vec2 at) {
    auto it = pressed_.find(pointer);
    if (it == pressed_.end()) return;
    Handle<UIButton> button = it->second;
    pressed_.erase(it);
    if (!button) return;
    button->pressCount_ = std::max(0, button->pressCount_ - 1);
    fire(*button, button->onPointerUp);
    if (button && nodes && buttonAt(*nodes, at) == button.get()) fire(*button, button->onClick);
}

void UISystem::beginFrame(Engine& engine) {
    const auto& touches = engine.input.touches();
    // Pointers that vanished without lifting (focus lost) still let go.
    for (auto it = pressed_.begin(); it != pressed_.end();) {
        const int id = it->first;
        ++it;
        if (std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == id; }))
            release(id, nullptr, {});
    }
    const bool anyEdge = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
        return t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended;
    });
    std::set<int> seen;
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Ended) seen.insert(t.id);
    if (anyEdge) {
        const std::vector<UINode> nodes = layout(engine.scene);
        for (const Touch& t : touches) {
            // A tap that went down and up between two frames arrives as ended only.
            const bool began = t.phase == TouchPhase::Began || (t.phase == TouchPhase::Ended && !seen_.count(t.id));
            if (began) {
                release(t.id, &nodes, t.position);
                if (UIButton* b = buttonAt(nodes, t.position)) {
                    pressed_[t.id] = Handle<UIButton>(b);
                    ++b->pressCount_;
                    fire(*b, b->onPointerDown);
                }
            }
            if (t.phase == TouchPhase::Ended) release(t.id, &nodes, t.position);
        }
    }
    seen_ = std::move(seen);
    // A finger or the mouse takes over from the keys: the focus hides.
    if (std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; }))
        focusShown_ = false;
    navigate(engine);
}

namespace {

struct Candidate {
    UIButton* button;
    Vec2 centre;  // screen pixels, y down
    Vec2 half;    // half its size
};

Vec2 centreOf(const ScreenRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// The buttons the keys can reach: usable buttons below the top-most
// navigation that has any, in drawing order.
std::vector<Candidate> reachable(const std::vector<UINode>& nodes, UINavigation*& nav) {
    std::vector<std::pair<Candidate, UINavigation*>> all;
    for (const UINode& n : nodes) {
        auto* b = n.object->getComponent<UIButton>();
        if (!b || !b->enabled() || !b->interactable || !n.interactable || n.alpha <= 0 || !n.blocksRaycasts) continue;
        auto* owner = n.object->getComponentInParent<UINavigation>();
        if (!owner || !owner->enabled()) continue;
        // Keys reach only what a pointer at its middle would press: a cover
        // (a lock over a level) keeps them out too.
        const Vec2 centre = centreOf(n.rect);
        if (buttonAt(nodes, centre) != b) continue;
        all.push_back({{b, centre, {n.rect.w * 0.5f, n.rect.h * 0.5f}}, owner});
    }
    nav = all.empty() ? nullptr : all.back().second;
    std::vector<Candidate> out;
    for (auto& [c, owner] : all)
        if (owner == nav) out.push_back(c);
    return out;
}

}  // namespace

void UISystem::navigate(Engine& engine) {
    const Input& in = engine.input;
    const Vec2 stick{in.stickX(), in.stickY()};
    auto pushed = [&](float now, float before, float sign) { return now * sign > 0.5f && before * sign <= 0.5f; };
    Vec2 dir;
    if (in.keyDown(KeyCode::Left) || in.buttonDown(kDpadLeft) || pushed(stick.x, lastStick_.x, -1)) dir = {-1, 0};
    else if (in.keyDown(KeyCode::Right) || in.buttonDown(kDpadRight) || pushed(stick.x, lastStick_.x, 1)) dir = {1, 0};
    else if (in.keyDown(KeyCode::Up) || in.buttonDown(kDpadUp) || pushed(stick.y, lastStick_.y, -1)) dir = {0, -1};
    else if (in.keyDown(KeyCode::Down) || in.buttonDown(kDpadDown) || pushed(stick.y, lastStick_.y, 1)) dir = {0, 1};
    lastStick_ = stick;
    const bool submit = in.keyDown(KeyCode::Return) || in.buttonDown(0);
    if (dir == Vec2{} && !submit) return;

    UINavigation* nav = nullptr;
    const std::vector<Candidate> candidates = reachable(navigationLayout(engine.scene), nav);
    if (candidates.empty()) {
        focusShown_ = false;
        return;
    }
    const auto current = std::find_if(candidates.begin(), candidates.end(),
                                      [&](const Candidate& c) { return c.button == focused_.get(); });
    if (!focusShown_ || current == candidates.end()) {
        // The first key only shows where the focus is.
        const Candidate* pick = &candidates.front();
        for (const Candidate& c : candidates) {
            if (nav->firstSelected && c.button == nav->firstSelected.get()) {
                pick = &c;
                break;
            }
            if (c.centre.y + c.centre.x < pick->centre.y + pick->centre.x) pick = &c;
        }
        focused_ = Handle<UIButton>(pick->button);
        focusShown_ = true;
        return;
    }
    if (submit) {
        Handle<UIButton> b = focused_;
        fire(*b, b->onPointerDown);
        if (b) fire(*b, b->onPointerUp);
        if (b) fire(*b, b->onClick);
        return;
    }
    // The nearest button that way. Those partly in line with the focus (in
    // its row, or its column) come first, the nearest of them, then the one
    // whose middle strays least (under a wide button, the row below it before
    // the one beneath them; to the right, the next in the row before one a
    // row higher); the others only when there are none such, straying
    // sideways counting double.
    const Candidate* best = nullptr;
    float bestScore = 0, bestStray = 0;
    bool bestBeside = false;
    for (const Candidate& c : candidates) {
        const Vec2 d = c.centre - current->centre;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        const float stray = std::abs(d.x * dir.y) + std::abs(d.y * dir.x);
        const float reach = std::abs(dir.y) * (c.half.x + current->half.x) + std::abs(dir.x) * (c.half.y + current->half.y);
        const bool beside = stray < reach;
        const float score = beside ? along : along + 2 * stray;
        if (!best || (beside && !bestBeside) ||
            (beside == bestBeside && (score < bestScore || (score == bestScore && stray < bestStray)))) {
            best = &c;
            bestScore = score;
            bestStray = stray;
            bestBeside = beside;
        }
    }
    if (best) focused_ = Handle<UIButton>(best->button);
}

}  // namespace canopy

#include "engine/ui/ui_system.h"

#include <algorithm>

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
}

}  // namespace canopy

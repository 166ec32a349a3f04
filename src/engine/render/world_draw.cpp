// The world part of the picture: every live drawable that can be seen,
// sorted by layer, order and the order they first showed, then drawn.
#include <algorithm>

#include "engine/core/draw_position.h"
#include "engine/core/engine.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"

namespace canopy {

namespace {

// The smoothing of the nearest body on the object or above it.
Vec2 drawOffsetOf(const GameObject& obj, float alpha) {
    for (const Transform* t = &obj.transform; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* source = c->asDrawPositionSource()) return source->drawOffset(alpha);
    return {};
}

}  // namespace

void Renderer::show(Drawable& d) {
    d.renderer_ = this;
    d.slot_ = drawables_.size();
    if (d.sequence_ == 0) d.sequence_ = ++nextSequence_;
    drawables_.push_back(&d);
}

void Renderer::forget(Drawable& d) {
    if (d.renderer_ != this) return;
    Drawable* last = drawables_.back();
    drawables_[d.slot_] = last;
    last->slot_ = d.slot_;
    drawables_.pop_back();
    d.renderer_ = nullptr;
}

void Renderer::findDrawables(Engine& engine) {
    // Drawables that went live before this renderer existed.
    if (scannedFor_ == &engine) return;
    scannedFor_ = &engine;
    for (auto& obj : engine.scene.objects()) {
        if (!obj->alive() || !obj->activeInHierarchy()) continue;
        for (auto& c : obj->components())
            if (auto* d = dynamic_cast<Drawable*>(c.get()); d && !d->renderer_ && d->enabled()) show(*d);
    }
}

void Renderer::drawWorld(const DrawContext& ctx) {
    // A drawable's box may lie up to one physics step's motion from where
    // its smoothing draws it: keep a margin.
    constexpr float kMargin = 1.0f;
    const Vec2 half = ctx.halfView();
    const Vec2 lo = ctx.camera - half - Vec2{kMargin, kMargin}, hi = ctx.camera + half + Vec2{kMargin, kMargin};
    items_.clear();
    for (Drawable* d : drawables_) {
        if (d->hidden()) continue;
        WorldBox box;
        if (d->bounds(box) && (box.hi.x < lo.x || box.hi.y < lo.y || box.lo.x > hi.x || box.lo.y > hi.y)) {
            ++stats_.culled;
            continue;
        }
        items_.push_back({sortingLayerIndex(d->sortingLayer), d->sortingOrder, d->sequence(), d});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const DrawItem& item : items_) item.drawable->draw(ctx, drawOffsetOf(item.drawable->gameObject(), ctx.frameAlpha));
}

}  // namespace canopy

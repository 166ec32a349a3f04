// The world part of the picture: every live drawable that can be seen,
// sorted by layer, order and the order they first showed, then drawn.
//
// Most pictures of a level stand still (coins, signs, scenery). A drawable
// whose transform has not changed for a while, and that can give a box
// holding its picture (Drawable::restingBounds), goes to rest: it waits in a
// grid of cells by its box, its transform tells it when it changes
// (Component::watchTransform, Drawable::onTransformChanged), and a frame looks only
// at the cells in view. Any
// change of the transform, or a drawable calling wake(), brings it back to
// the loose list, which is looked at in full every frame.
#include <algorithm>
#include <cmath>

#include "engine/core/draw_position.h"
#include "engine/core/engine.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"

namespace canopy {

namespace {

constexpr float kCell = 8.0f;             // world units a grid cell is wide and high
constexpr std::uint32_t kCalmFrames = 30; // drawn frames without a change before a drawable rests

int cellOf(float v) {
    const float c = std::floor(v / kCell);
    return static_cast<int>(std::clamp(c, -1.0e9f, 1.0e9f));
}
std::uint64_t cellKey(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

// The smoothing of the nearest body on the object or above it.
Vec2 drawOffsetOf(const GameObject& obj, float alpha) {
    for (const Transform* t = &obj.transform; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* source = c->asDrawPositionSource()) return source->drawOffset(alpha);
    return {};
}

// A box the grid can hold: finite, and not so wide that it fills a great
// many cells (such a picture stays loose).
bool restable(const WorldBox& b) {
    constexpr float kWidest = 64 * kCell;
    return std::isfinite(b.lo.x) && std::isfinite(b.lo.y) && std::isfinite(b.hi.x) && std::isfinite(b.hi.y) &&
           b.hi.x - b.lo.x < kWidest && b.hi.y - b.lo.y < kWidest;
}

struct Cells {
    int x0, y0, x1, y1;
};
Cells cellsOf(const WorldBox& b) { return {cellOf(b.lo.x), cellOf(b.lo.y), cellOf(b.hi.x), cellOf(b.hi.y)}; }

}  // namespace

void Renderer::show(Drawable& d) {
    d.renderer_ = this;
    if (d.sequence_ == 0) d.sequence_ = ++nextSequence_;
    addLoose(d);
}

void Renderer::addLoose(Drawable& d) {
    d.resting_ = false;
    d.slot_ = static_cast<std::uint32_t>(loose_.size());
    loose_.push_back({&d, 0, 0});
}

void Renderer::forget(Drawable& d) {
    if (d.renderer_ != this) return;
    if (d.resting_) {
        dropResting(d);
    } else {
        const Loose last = loose_.back();
        loose_[d.slot_] = last;
        last.drawable->slot_ = d.slot_;
        loose_.pop_back();
    }
    d.renderer_ = nullptr;
    d.resting_ = false;
}

void Renderer::rest(Drawable& d, const WorldBox& box) {
    // Off the loose list...
    const Loose last = loose_.back();
    loose_[d.slot_] = last;
    last.drawable->slot_ = d.slot_;
    loose_.pop_back();
    // ...into the grid, in every cell its box touches.
    const Cells c = cellsOf(box);
    const auto slot = static_cast<std::uint32_t>(resting_.size());
    for (int cx = c.x0; cx <= c.x1; ++cx)
        for (int cy = c.y0; cy <= c.y1; ++cy) cells_[cellKey(cx, cy)].push_back(slot);
    resting_.push_back({&d, box});
    d.resting_ = true;
    d.slot_ = slot;
    // Clean now, so that the next change is heard (Drawable::onTransformChanged).
    d.transform().localToWorld();
    d.watchTransform();
}

void Renderer::dropResting(Drawable& d) {
    const std::uint32_t slot = d.slot_;
    auto replaceIn = [&](const Resting& r, std::uint32_t from, std::uint32_t to, bool erase) {
        const Cells c = cellsOf(r.box);
        for (int cx = c.x0; cx <= c.x1; ++cx)
            for (int cy = c.y0; cy <= c.y1; ++cy) {
                auto it = cells_.find(cellKey(cx, cy));
                if (it == cells_.end()) continue;
                auto& list = it->second;
                auto at = std::find(list.begin(), list.end(), from);
                if (at == list.end()) continue;
                if (!erase) {
                    *at = to;
                    continue;
                }
                *at = list.back();
                list.pop_back();
                if (list.empty()) cells_.erase(it);
            }
    };
    replaceIn(resting_[slot], slot, 0, true);
    const auto last = static_cast<std::uint32_t>(resting_.size() - 1);
    if (slot != last) {
        replaceIn(resting_[last], last, slot, false);
        resting_[slot] = resting_[last];
        resting_[slot].drawable->slot_ = slot;
    }
    resting_.pop_back();
}

void Renderer::wake(Drawable& d) {
    if (d.renderer_ != this || !d.resting_) return;
    dropResting(d);
    addLoose(d);
    // A loose picture is looked at every frame: its moves need not be heard
    // until it rests again.
    d.stopWatchingTransform();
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
    auto outside = [&](const WorldBox& box) {
        return box.hi.x < lo.x || box.hi.y < lo.y || box.lo.x > hi.x || box.lo.y > hi.y;
    };
    auto take = [&](Drawable* d) {
        items_.push_back({sortingLayerIndex(d->sortingLayer), d->sortingOrder, d->sequence(), d});
    };
    items_.clear();
    bool anyCalm = false;
    for (Loose& e : loose_) {
        Drawable* d = e.drawable;
        const auto changes = static_cast<std::uint32_t>(d->transform().changeCount());
        if (changes != e.changes) {
            e.changes = changes;
            e.calm = 0;
        } else if (++e.calm >= kCalmFrames) {
            anyCalm = true;
        }
        if (d->hidden()) continue;
        WorldBox box;
        if (d->bounds(box) && outside(box)) {
            ++stats_.culled;
            continue;
        }
        take(d);
    }
    // The cells in view; a picture in several of them is looked at in the
    // first one (lowest x, then y) inside the range.
    const int qx0 = cellOf(lo.x), qy0 = cellOf(lo.y), qx1 = cellOf(hi.x), qy1 = cellOf(hi.y);
    std::size_t seen = 0;
    auto visit = [&](int cx, int cy, const std::vector<std::uint32_t>& list) {
        for (std::uint32_t slot : list) {
            const Resting& r = resting_[slot];
            if (cx != std::max(cellOf(r.box.lo.x), qx0) || cy != std::max(cellOf(r.box.lo.y), qy0)) continue;
            ++seen;
            if (r.drawable->hidden()) continue;
            if (outside(r.box)) {
                ++stats_.culled;
                continue;
            }
            take(r.drawable);
        }
    };
    const double span = (static_cast<double>(qx1) - qx0 + 1) * (static_cast<double>(qy1) - qy0 + 1);
    if (span <= static_cast<double>(cells_.size())) {
        for (int cx = qx0; cx <= qx1; ++cx)
            for (int cy = qy0; cy <= qy1; ++cy)
                if (auto it = cells_.find(cellKey(cx, cy)); it != cells_.end()) visit(cx, cy, it->second);
    } else {
        // A view wider than the grid (a whole level drawn at once): every cell.
        for (const auto& [key, list] : cells_) {
            const int cx = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
            const int cy = static_cast<int>(static_cast<std::uint32_t>(key));
            if (cx >= qx0 && cx <= qx1 && cy >= qy0 && cy <= qy1) visit(cx, cy, list);
        }
    }
    // Every resting picture not looked at lies outside the view.
    stats_.culled += static_cast<int>(resting_.size() - seen);
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const DrawItem& item : items_) item.drawable->draw(ctx, drawOffsetOf(item.drawable->gameObject(), ctx.frameAlpha));
    // Those that stood still long enough go to rest after this frame (from
    // the back: resting one moves the last loose entry into its place).
    for (std::size_t i = loose_.size(); anyCalm && i-- > 0;) {
        if (loose_[i].calm < kCalmFrames) continue;
        Drawable& d = *loose_[i].drawable;
        WorldBox box;
        if (d.restingBounds(box) && restable(box)) rest(d, box);
        else loose_[i].calm = 0;  // asked again after another calm spell
    }
    // A level's worth of pictures all went to rest at once: give the memory back.
    if (loose_.capacity() > 256 && loose_.size() < loose_.capacity() / 4) loose_.shrink_to_fit();
}

}  // namespace canopy

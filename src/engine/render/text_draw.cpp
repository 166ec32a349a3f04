// How world text draws itself: set in its font at the size it shows on
// screen, anchored at its object, with its rim under it when it has one.
#include <algorithm>
#include <cmath>

#include "engine/render/components.h"
#include "engine/render/sprite.h"
#include "engine/render/textures.h"

namespace canopy {

namespace {
// How far in from the view's edges words that stay in view are kept.
constexpr float kViewMarginUnits = 0.25f;

// The rim's width: one pixel for each 16 of the letters' height, so a sign
// drawn into the art's picture (9 pixels high) has a rim of one art pixel.
int rimWidth(int pixelHeight) { return std::max(1, pixelHeight / 16); }

// Moves `start` (with `length` after it) inside [lo, hi]; what is longer
// than the room starts at lo.
float keepInside(float start, float length, float lo, float hi) {
    return std::max(lo, std::min(start, hi - length));
}

// Where the words fall on the target where their anchor puts them: their
// picture and its top-left corner, and the rim round it.
struct Placement {
    Vec2 anchor;
    int px = 0, align = 1;
    TextureRef tex;
    int rim = 0;
    float left = 0, top = 0;
};

// Their size and anchor on the target; false when they have no size there.
bool anchor(const TextMesh& t, const DrawContext& ctx, Vec2 offset, Placement& p) {
    const float scale = std::abs(t.transform().lossyScale().y);
    p.px = static_cast<int>(std::lround(t.size * ctx.pixelsPerUnit * scale));
    p.anchor = ctx.toScreen(t.transform().localToWorld().apply(Vec3{0, 0, 0}).xy() + offset);
    return p.px > 0;
}

// Sets the words in their font (once, then from the cache) and places them
// at their anchor; false when there is no picture of them.
bool place(const TextMesh& t, const DrawContext& ctx, Placement& p) {
    p.align = t.alignment == TextAlign::Left ? 0 : t.alignment == TextAlign::Right ? 2 : 1;
    p.tex = ctx.textures.text(t.font, p.px, t.text, 0, p.align);
    p.rim = t.outline.a > 0 ? rimWidth(p.px) : 0;
    const float w = static_cast<float>(p.tex.w), h = static_cast<float>(p.tex.h);
    p.left = p.align == 0 ? p.anchor.x : p.align == 2 ? p.anchor.x - w : p.anchor.x - w * 0.5f;
    p.top = p.anchor.y - h * 0.5f;
    return static_cast<bool>(p.tex);
}

// The words' box on the target, rim included.
struct Box {
    float l, t, r, b;
};
Box boxOf(const Placement& p) {
    const float rim = static_cast<float>(p.rim);
    return {p.left - rim, p.top - rim, p.left + static_cast<float>(p.tex.w) + rim, p.top + static_cast<float>(p.tex.h) + rim};
}
}  // namespace

void TextMesh::giveWayTo(const TextMesh& other) {
    if (&other == this || givesWayTo(other)) return;
    links_.others.emplace_back(&other);
}

bool TextMesh::givesWayTo(const TextMesh& other) const {
    for (const Handle<const TextMesh>& h : links_.others)
        if (h.get() == &other) return true;
    return false;
}

void TextMesh::keepBeside(SpriteRenderer& picture) {
    if (picture.keptBy_.get() == this) return;
    picture.keptBy_ = Handle<const TextMesh>(this);
    // It no longer has a box of its own to rest by.
    picture.wake();
    links_.pictures.emplace_back(&picture);
}

Vec2 TextMesh::keepInView(const DrawContext& ctx, float left, float top, float right, float bottom) const {
    // The words and the pictures shown beside them are moved as one box.
    for (const Handle<const SpriteRenderer>& h : links_.pictures) {
        const SpriteRenderer* picture = h.get();
        if (!picture || !picture->isActiveAndEnabled() || picture->hidden()) continue;
        const WorldBox box = picture->placedBox();
        const Vec2 lo = ctx.toScreen(box.lo), hi = ctx.toScreen(box.hi);  // screen y runs down
        left = std::min(left, lo.x), right = std::max(right, hi.x);
        top = std::min(top, hi.y), bottom = std::max(bottom, lo.y);
    }
    const float margin = kViewMarginUnits * ctx.pixelsPerUnit;
    Vec2 move{keepInside(left, right - left, margin, ctx.width - margin) - left,
              keepInside(top, bottom - top, margin, ctx.height - margin) - top};
    // Held sideways, they stop short of other words on their row, where
    // those stand; words that stand over them already are not moved away.
    for (const Handle<const TextMesh>& h : links_.others) {
        const TextMesh* other = h.get();
        Placement q;
        if (move.x == 0) break;
        if (!other || !other->isActiveAndEnabled() || other->hidden() || !anchor(*other, ctx, {}, q) ||
            std::abs(q.anchor.x - ctx.width * 0.5f) > ctx.width || !place(*other, ctx, q))
            continue;
        const Box o = boxOf(q);
        if (bottom + move.y <= o.t || top + move.y >= o.b) continue;
        if (move.x > 0 && o.l >= right) move.x = std::min(move.x, std::max(0.0f, o.l - margin - right));
        else if (move.x < 0 && o.r <= left) move.x = std::max(move.x, std::min(0.0f, o.r + margin - left));
    }
    return move;
}

Vec2 TextMesh::viewShift(const DrawContext& ctx) const {
    Placement p;
    if (!stayInView || !anchor(*this, ctx, {}, p) || !place(*this, ctx, p)) return {};
    const Box b = boxOf(p);
    return keepInView(ctx, b.l, b.t, b.r, b.b);
}

void TextMesh::draw(const DrawContext& ctx, Vec2 offset) const {
    Placement p;
    const float w = ctx.width, h = ctx.height;
    if (!anchor(*this, ctx, offset, p) ||
        ((p.anchor.x < -w || p.anchor.x > 2 * w || p.anchor.y < -h || p.anchor.y > 2 * h) && !stayInView)) {
        ++ctx.stats.culled;
        return;
    }
    if (!place(*this, ctx, p)) return;
    float left = p.left, top = p.top;
    if (stayInView) {
        const Box b = boxOf(p);
        const Vec2 moved = keepInView(ctx, b.l, b.t, b.r, b.b);
        left += moved.x;
        top += moved.y;
    }
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (p.rim > 0) {
        // On whole pixels, so that the letters sit exactly inside their rim.
        left = std::round(left);
        top = std::round(top);
        if (TextureRef ring = ctx.textures.textOutline(font, p.px, text, 0, p.align, p.rim)) {
            const float l = left - static_cast<float>(p.rim), t = top - static_cast<float>(p.rim);
            const Vec2 q[4] = {{l, t}, {l + ring.w, t}, {l + ring.w, t + ring.h}, {l, t + ring.h}};
            ctx.quad(ring, q, uv, Color{outline.r, outline.g, outline.b, outline.a * color.a});
        }
    }
    const Vec2 q[4] = {{left, top}, {left + p.tex.w, top}, {left + p.tex.w, top + p.tex.h}, {left, top + p.tex.h}};
    ctx.quad(p.tex, q, uv, color);
}

}  // namespace canopy

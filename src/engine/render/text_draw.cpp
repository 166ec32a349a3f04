// How world text draws itself: set in its font at the size it shows on
// screen, anchored at its object, with its rim under it when it has one.
#include <algorithm>
#include <cmath>

#include "engine/render/components.h"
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
}  // namespace

void TextMesh::draw(const DrawContext& ctx, Vec2 offset) const {
    const float scale = std::abs(transform().lossyScale().y);
    const int px = static_cast<int>(std::lround(size * ctx.pixelsPerUnit * scale));
    const Vec2 at = ctx.toScreen(transform().localToWorld().apply(Vec3{0, 0, 0}).xy() + offset);
    const float w = ctx.width, h = ctx.height;
    if (px <= 0 || ((at.x < -w || at.x > 2 * w || at.y < -h || at.y > 2 * h) && !stayInView)) {
        ++ctx.stats.culled;
        return;
    }
    const int align = alignment == TextAlign::Left ? 0 : alignment == TextAlign::Right ? 2 : 1;
    TextureRef tex = ctx.textures.text(font, px, text, 0, align);
    if (!tex) return;
    const bool rimmed = outline.a > 0;
    const int rim = rimmed ? rimWidth(px) : 0;
    float left = align == 0 ? at.x : align == 2 ? at.x - tex.w : at.x - tex.w * 0.5f;
    float top = at.y - tex.h * 0.5f;
    if (stayInView) {
        const float margin = kViewMarginUnits * ctx.pixelsPerUnit + static_cast<float>(rim);
        left = keepInside(left, static_cast<float>(tex.w), margin, w - margin);
        top = keepInside(top, static_cast<float>(tex.h), margin, h - margin);
    }
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (rimmed) {
        // On whole pixels, so that the letters sit exactly inside their rim.
        left = std::round(left);
        top = std::round(top);
        if (TextureRef ring = ctx.textures.textOutline(font, px, text, 0, align, rim)) {
            const float l = left - static_cast<float>(rim), t = top - static_cast<float>(rim);
            const Vec2 q[4] = {{l, t}, {l + ring.w, t}, {l + ring.w, t + ring.h}, {l, t + ring.h}};
            ctx.quad(ring, q, uv, Color{outline.r, outline.g, outline.b, outline.a * color.a});
        }
    }
    const Vec2 q[4] = {{left, top}, {left + tex.w, top}, {left + tex.w, top + tex.h}, {left, top + tex.h}};
    ctx.quad(tex, q, uv, color);
}

}  // namespace canopy

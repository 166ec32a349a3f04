// How world text draws itself: set in its font at the size it shows on
// screen, anchored at its object.
#include <cmath>

#include "engine/render/components.h"
#include "engine/render/textures.h"

namespace canopy {

void TextMesh::draw(const DrawContext& ctx, Vec2 offset) const {
    const float scale = std::abs(transform().lossyScale().y);
    const int px = static_cast<int>(std::lround(size * ctx.pixelsPerUnit * scale));
    const Vec2 at = ctx.toScreen(transform().localToWorld().apply(Vec3{0, 0, 0}).xy() + offset);
    const float w = ctx.width, h = ctx.height;
    if (px <= 0 || at.x < -w || at.x > 2 * w || at.y < -h || at.y > 2 * h) {
        ++ctx.stats.culled;
        return;
    }
    const int align = alignment == TextAlign::Left ? 0 : alignment == TextAlign::Right ? 2 : 1;
    TextureRef tex = ctx.textures.text(font, px, text, 0, align);
    if (!tex) return;
    const float left = align == 0 ? at.x : align == 2 ? at.x - tex.w : at.x - tex.w * 0.5f;
    const float top = at.y - tex.h * 0.5f;
    const Vec2 q[4] = {{left, top}, {left + tex.w, top}, {left + tex.w, top + tex.h}, {left, top + tex.h}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ctx.quad(tex, q, uv, color);
}

}  // namespace canopy

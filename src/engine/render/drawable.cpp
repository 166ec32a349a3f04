#include "engine/render/drawable.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/batch.h"
#include "engine/render/renderer.h"
#include "engine/render/textures.h"

namespace canopy {

bool DrawContext::culled(const Vec2 (&q)[4]) const {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const bool out = x1 < 0 || y1 < 0 || x0 > width || y0 > height;
    if (out) ++stats.culled;
    return out;
}

void DrawContext::quad(const TextureRef& texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint) const {
    if (texture) batch.quad(texture.texture, corners, uv, tint, texture.opaque, texture.rows.get());
}

Drawable::~Drawable() {
    if (renderer_) renderer_->forget(*this);
}

void Drawable::onLiveChanged(bool live) {
    if (!live) {
        if (renderer_) renderer_->forget(*this);
        return;
    }
    if (renderer_ || !gameObject().scene().hasEngine() || !gameObject().scene().simulated()) return;
    if (auto* r = engine().subsystem<Renderer>()) r->show(*this);
}

void Drawable::wake() {
    if (renderer_) renderer_->wake(*this);
}

void Drawable::onDestroyed() {
    if (renderer_) renderer_->forget(*this);
}

}  // namespace canopy

// How a sprite draws itself: a quad cut from its sheet, flipped about its
// pivot and placed by its transform; a parallax layer beside it shifts it
// and repeats it sideways.
#include <cmath>

#include "engine/render/components.h"
#include "engine/render/sprite.h"
#include "engine/render/textures.h"

namespace canopy {

namespace {

Vec2 transformed(const Affine& a, Vec2 p, Vec2 offset) { return a.apply(Vec3{p, 0}).xy() + offset; }

// The sprite's corners in its own space: flipping mirrors about the pivot,
// as a negative scale would.
struct Extent {
    float x0, x1, y0, y1;
};
Extent extentOf(const Sprite& sp, bool flipX, bool flipY) {
    const float sw = sp.frame.w / sp.pixelsPerUnit, sh = sp.frame.h / sp.pixelsPerUnit;
    const float px = sp.frame.pivot.x * sw, py = sp.frame.pivot.y * sh;
    return {flipX ? -(sw - px) : -px, flipX ? px : sw - px, flipY ? -(sh - py) : -py, flipY ? py : sh - py};
}

}  // namespace

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Drawable(other), color(other.color), flipX(other.flipX), flipY(other.flipY), sprite_(other.sprite()),
      parallax_(other.parallax_) {}

SpriteRenderer::~SpriteRenderer() {
    if (Component* source = pictureSource_) {
        pictureSource_ = nullptr;
        source->pictureNeeded(PictureNeed::Gone);
    }
}

void SpriteRenderer::setSprite(std::shared_ptr<const Sprite> sprite) {
    // What a lazy source would have shown by now goes first.
    if (pictureSource_) pictureSource_->pictureNeeded(PictureNeed::Replace);
    // A resting box holds while the new picture has the old one's size and pivot.
    const bool same = sprite_ && sprite && sameShape(*sprite_, *sprite);
    sprite_ = std::move(sprite);
    if (!same) wake();
}

void SpriteRenderer::onLiveChanged(bool live) {
    if (live) {
        auto* layer = gameObject().getComponent<ParallaxLayer>();
        parallax_ = layer && layer->isActiveAndEnabled() ? layer : nullptr;
    }
    Drawable::onLiveChanged(live);
}

void ParallaxLayer::onLiveChanged(bool live) {
    for (auto* s : gameObject().getComponents<SpriteRenderer>()) {
        if (live) s->parallax_ = this;
        else if (s->parallax_.get() == this) s->parallax_ = nullptr;
        s->wake();  // a background is shifted when drawn: it has no resting box
    }
}

namespace {
WorldBox boxOf(const Affine& m, const Extent& e) {
    WorldBox box;
    box.lo = box.hi = transformed(m, {e.x0, e.y0}, {});
    for (Vec2 corner : {Vec2{e.x1, e.y0}, Vec2{e.x1, e.y1}, Vec2{e.x0, e.y1}}) {
        const Vec2 p = transformed(m, corner, {});
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y)};
    }
    return box;
}
}  // namespace

bool SpriteRenderer::restingBounds(WorldBox& box) const {
    if (!sprite_ || parallax_.get() || keptBy_.get()) return false;
    // Either flip: the extent mirrored about the pivot, both ways.
    const Extent a = extentOf(*sprite_, false, false), b = extentOf(*sprite_, true, true);
    box = boxOf(transform().localToWorld(), {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0),
                                             std::max(a.y1, b.y1)});
    return true;
}

bool SpriteRenderer::bounds(WorldBox& box) const {
    // A background layer is shifted and repeated when drawn, a picture
    // beside words that stay in view moved with them.
    if (parallax_.get() || keptBy_.get()) return false;
    box = placedBox();
    return true;
}

WorldBox SpriteRenderer::placedBox() const { return boxOf(transform().localToWorld(), extentOf(*sprite_, flipX, flipY)); }

void SpriteRenderer::draw(const DrawContext& ctx, Vec2 offset) const {
    look();
    const Sprite& sp = *sprite_;
    const Affine& m = transform().localToWorld();
    const Extent e = extentOf(sp, flipX, flipY);
    // The texture is looked up for the first copy on screen only.
    TextureRef tex{};
    bool looked = false;
    Vec2 uv[4];
    auto drawAt = [&](Vec2 shift) {
        const Vec2 q[4] = {ctx.toScreen(transformed(m, {e.x0, e.y1}, shift)), ctx.toScreen(transformed(m, {e.x1, e.y1}, shift)),
                           ctx.toScreen(transformed(m, {e.x1, e.y0}, shift)), ctx.toScreen(transformed(m, {e.x0, e.y0}, shift))};
        if (ctx.culled(q)) return;
        if (!looked) {
            looked = true;
            if (sp.sheet) tex = ctx.textures.image(sp.sheet->imagePath);
            if (!tex) return;
            float u0 = static_cast<float>(sp.frame.x) / tex.w, u1 = static_cast<float>(sp.frame.x + sp.frame.w) / tex.w;
            float v0 = static_cast<float>(sp.frame.y) / tex.h, v1 = static_cast<float>(sp.frame.y + sp.frame.h) / tex.h;
            if (flipX) std::swap(u0, u1);
            if (flipY) std::swap(v0, v1);
            uv[0] = {u0, v0}, uv[1] = {u1, v0}, uv[2] = {u1, v1}, uv[3] = {u0, v1};
        }
        ctx.quad(tex, q, uv, color);
    };
    const ParallaxLayer* layer = parallax_.get();
    if (!layer) {
        if (const TextMesh* words = keptBy_.get()) {
            const Vec2 moved = words->viewShift(ctx);
            offset += Vec2{moved.x, -moved.y} / ctx.pixelsPerUnit;
        }
        drawAt(offset);
        return;
    }
    // A background layer: shifted by the part of the camera's motion it does
    // not follow, and repeated sideways over the whole view.
    const Vec2 shift = offset + ctx.trueCamera * (1.0f - layer->follow);
    const float tileWidth = (e.x1 - e.x0) * std::abs(m.m[0][0]);
    if (!layer->repeatX || tileWidth <= 1e-3f) {
        drawAt(shift);
        return;
    }
    const float viewHalf = ctx.halfView().x;
    const float base = m.t.x + shift.x;
    const int k0 = static_cast<int>(std::floor((ctx.camera.x - viewHalf - base) / tileWidth)) - 1;
    const int k1 = static_cast<int>(std::ceil((ctx.camera.x + viewHalf - base) / tileWidth)) + 1;
    for (int k = k0; k <= k1 && k - k0 < 64; ++k) drawAt(shift + Vec2{k * tileWidth, 0});
}

}  // namespace canopy

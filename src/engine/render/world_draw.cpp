// The world part of the picture: sprites, tile maps and world text, sorted
// by layer and order, culled to the view and batched by texture.
#include <algorithm>
#include <cmath>

#include "engine/core/draw_position.h"
#include "engine/core/engine.h"
#include "engine/render/batch.h"
#include "engine/render/components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/textures.h"
#include "engine/tiles/tilemap.h"

namespace canopy {

struct Renderer::Item {
    int layer = 0;
    int order = 0;
    Component* component = nullptr;
    Vec2 offset;
    int kind = 0;  // 0 sprite, 1 tile map, 2 text
    const ParallaxLayer* parallax = nullptr;
};

namespace {

// The smoothing of the nearest body on the object or above it.
Vec2 drawOffsetOf(const GameObject& obj, float alpha) {
    for (const Transform* t = &obj.transform; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* source = dynamic_cast<const DrawPositionSource*>(c.get())) return source->drawOffset(alpha);
    return {};
}

Vec2 transformed(const Affine& a, Vec2 p, Vec2 offset) { return a.apply(Vec3{p, 0}).xy() + offset; }

}  // namespace

void Renderer::drawWorld(Engine& engine) {
    std::vector<Item> items;
    const float alpha = engine.time.interpolation;
    for (auto& obj : engine.scene.objects()) {
        if (!obj->alive() || !obj->activeInHierarchy()) continue;
        bool offsetKnown = false;
        Vec2 offset;
        for (auto& c : obj->components()) {
            if (!c->enabled()) continue;
            Item item;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (!s->sprite || s->color.a <= 0) continue;
                item = {sortingLayerIndex(s->sortingLayer), s->sortingOrder, s, {}, 0, obj->getComponent<ParallaxLayer>()};
                if (item.parallax && !item.parallax->enabled()) item.parallax = nullptr;
            } else if (auto* m = dynamic_cast<TilemapRenderer*>(c.get())) {
                if (m->color.a <= 0) continue;
                item = {sortingLayerIndex(m->sortingLayer), m->sortingOrder, m, {}, 1, nullptr};
            } else if (auto* t = dynamic_cast<TextMesh*>(c.get())) {
                if (t->text.empty() || t->color.a <= 0) continue;
                item = {sortingLayerIndex(t->sortingLayer), t->sortingOrder, t, {}, 2, nullptr};
            } else {
                continue;
            }
            if (!offsetKnown) {
                offset = drawOffsetOf(*obj, alpha);
                offsetKnown = true;
            }
            item.offset = offset;
            items.push_back(item);
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });

    const float ppu = pixelsPerUnit();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    auto offScreen = [&](const Vec2 (&q)[4]) {
        float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (const Vec2& p : q) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return x1 < 0 || y1 < 0 || x0 > w || y0 > h;
    };

    for (const Item& item : items) {
        const Affine& m = item.component->transform().localToWorld();
        if (item.kind == 0) {
            auto& s = static_cast<SpriteRenderer&>(*item.component);
            const Sprite& sp = *s.sprite;
            const float sw = sp.frame.w / sp.pixelsPerUnit, sh = sp.frame.h / sp.pixelsPerUnit;
            const float px = sp.frame.pivot.x * sw, py = sp.frame.pivot.y * sh;
            // Flipping mirrors about the pivot, as a negative scale would.
            const float x0 = s.flipX ? -(sw - px) : -px, x1 = s.flipX ? px : sw - px;
            const float y0 = s.flipY ? -(sh - py) : -py, y1 = s.flipY ? py : sh - py;
            // The texture is looked up for the first copy on screen only.
            TextureRef tex{};
            bool looked = false;
            Vec2 uv[4];
            auto drawAt = [&](Vec2 offset) {
                const Vec2 q[4] = {toScreen(transformed(m, {x0, y1}, offset)), toScreen(transformed(m, {x1, y1}, offset)),
                                   toScreen(transformed(m, {x1, y0}, offset)), toScreen(transformed(m, {x0, y0}, offset))};
                if (offScreen(q)) {
                    ++stats_.culled;
                    return;
                }
                if (!looked) {
                    looked = true;
                    if (sp.sheet) tex = textures_->image(sp.sheet->imagePath);
                    if (!tex) return;
                    float u0 = static_cast<float>(sp.frame.x) / tex.w, u1 = static_cast<float>(sp.frame.x + sp.frame.w) / tex.w;
                    float v0 = static_cast<float>(sp.frame.y) / tex.h, v1 = static_cast<float>(sp.frame.y + sp.frame.h) / tex.h;
                    if (s.flipX) std::swap(u0, u1);
                    if (s.flipY) std::swap(v0, v1);
                    uv[0] = {u0, v0}, uv[1] = {u1, v0}, uv[2] = {u1, v1}, uv[3] = {u0, v1};
                }
                if (tex) batch_->quad(tex.texture, q, uv, s.color);
            };
            if (!item.parallax) {
                drawAt(item.offset);
                continue;
            }
            // A background layer: shifted by the part of the camera's motion it
            // does not follow, and repeated sideways over the whole view.
            const Vec2 shift = item.offset + camera_ * (1.0f - item.parallax->follow);
            const float tileWidth = sw * std::abs(m.m[0][0]);
            if (!item.parallax->repeatX || tileWidth <= 1e-3f) {
                drawAt(shift);
                continue;
            }
            const float viewHalf = w / ppu * 0.5f;
            const float base = m.t.x + shift.x;
            const int k0 = static_cast<int>(std::floor((camera_.x - viewHalf - base) / tileWidth)) - 1;
            const int k1 = static_cast<int>(std::ceil((camera_.x + viewHalf - base) / tileWidth)) + 1;
            for (int k = k0; k <= k1 && k - k0 < 64; ++k) drawAt(shift + Vec2{k * tileWidth, 0});
        } else if (item.kind == 1) {
            auto& r = static_cast<TilemapRenderer&>(*item.component);
            const Tilemap* map = r.gameObject().getComponent<Tilemap>();
            if (!map || map->width <= 0 || map->height <= 0 || map->cellWidth <= 0 || map->cellHeight <= 0) continue;
            // Only the cells under the view: the view's corners in the map's own space.
            const Affine inv = m.inverse();
            float lx0 = 1e30f, lx1 = -1e30f, ly0 = 1e30f, ly1 = -1e30f;
            for (Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
                const Vec2 l = inv.apply(Vec3{screenToWorld(corner) - item.offset, 0}).xy();
                lx0 = std::min(lx0, l.x), lx1 = std::max(lx1, l.x), ly0 = std::min(ly0, l.y), ly1 = std::max(ly1, l.y);
            }
            const int c0 = std::max(0, static_cast<int>(std::floor(lx0 / map->cellWidth)));
            const int c1 = std::min(map->width - 1, static_cast<int>(std::floor(lx1 / map->cellWidth)));
            const int r0 = std::max(0, static_cast<int>(std::floor(-ly1 / map->cellHeight)));
            const int r1 = std::min(map->height - 1, static_cast<int>(std::floor(-ly0 / map->cellHeight)));
            for (int row = r0; row <= r1; ++row) {
                for (int col = c0; col <= c1; ++col) {
                    const Tilemap::Resolved t = map->at(col, row);
                    if (!t.tileset || t.localId < 0) continue;
                    TextureRef tex = textures_->image(t.tileset->imagePath);
                    if (!tex) continue;
                    int sx = 0, sy = 0, tw = 0, th = 0;
                    t.tileset->sourceRect(t.localId, sx, sy, tw, th);
                    const float ax = col * map->cellWidth, bx = (col + 1) * map->cellWidth;
                    const float ay = -row * map->cellHeight, by = -(row + 1) * map->cellHeight;
                    const Vec2 q[4] = {toScreen(transformed(m, {ax, ay}, item.offset)), toScreen(transformed(m, {bx, ay}, item.offset)),
                                       toScreen(transformed(m, {bx, by}, item.offset)), toScreen(transformed(m, {ax, by}, item.offset))};
                    const float u0 = static_cast<float>(sx) / tex.w, u1 = static_cast<float>(sx + tw) / tex.w;
                    const float v0 = static_cast<float>(sy) / tex.h, v1 = static_cast<float>(sy + th) / tex.h;
                    // Flips as the level editor stores them: undo vertical, then horizontal, then the diagonal.
                    Vec2 uv[4];
                    const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int i = 0; i < 4; ++i) {
                        Vec2 p = unit[i];
                        if (t.flags & Tilemap::kFlipV) p.y = 1 - p.y;
                        if (t.flags & Tilemap::kFlipH) p.x = 1 - p.x;
                        if (t.flags & Tilemap::kFlipD) std::swap(p.x, p.y);
                        uv[i] = {u0 + p.x * (u1 - u0), v0 + p.y * (v1 - v0)};
                    }
                    batch_->quad(tex.texture, q, uv, r.color);
                }
            }
        } else {
            auto& t = static_cast<TextMesh&>(*item.component);
            const float scale = std::abs(t.transform().lossyScale().y);
            const int px = static_cast<int>(std::lround(t.size * ppu * scale));
            const Vec2 at = toScreen(transformed(m, {0, 0}, item.offset));
            if (px <= 0 || at.x < -w || at.x > 2 * w || at.y < -h || at.y > 2 * h) {
                ++stats_.culled;
                continue;
            }
            const int align = t.alignment == TextAlign::Left ? 0 : t.alignment == TextAlign::Right ? 2 : 1;
            TextureRef tex = textures_->text(t.font, px, t.text, 0, align);
            if (!tex) continue;
            const float left = align == 0 ? at.x : align == 2 ? at.x - tex.w : at.x - tex.w * 0.5f;
            const float top = at.y - tex.h * 0.5f;
            const Vec2 q[4] = {{left, top}, {left + tex.w, top}, {left + tex.w, top + tex.h}, {left, top + tex.h}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            batch_->quad(tex.texture, q, uv, t.color);
        }
    }
}

}  // namespace canopy

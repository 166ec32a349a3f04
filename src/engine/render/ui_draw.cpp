// The screen part of the picture: every canvas's images and texts, over the world.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/batch.h"
#include "engine/render/renderer.h"
#include "engine/render/textures.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace canopy {

namespace {
// Buttons show that they are held (their pressed picture, or darker) or locked.
bool showsPressedArt(const UIButton* b, const UINode& node) {
    return b && b->enabled() && b->interactable && node.interactable && b->pressed() && b->pressedSprite;
}
Color buttonTint(const UIButton* b, const UINode& node) {
    if (!b || !b->enabled()) return Color::white();
    if (!b->interactable || !node.interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (b->pressed() && !b->pressedSprite) return {0.78f, 0.78f, 0.78f, 1};
    return Color::white();
}
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The keyboard focus: a bright frame around the button.
void focusFrame(Batch& batch, Textures& textures, const ScreenRect& r, float scale, float alpha) {
    TextureRef tex = textures.white();
    if (!tex) return;
    const float t = std::max(2.0f, 5.0f * scale), g = t;  // thickness and gap
    const float x0 = r.x - g - t, y0 = r.y - g - t, x1 = r.x + r.w + g + t, y1 = r.y + r.h + g + t;
    const Color c{1.0f, 0.86f, 0.32f, alpha};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto bar = [&](float ax, float ay, float bx, float by) {
        const Vec2 q[4] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
        batch.quad(tex.texture, q, uv, c);
    };
    bar(x0, y0, x1, y0 + t);
    bar(x0, y1 - t, x1, y1);
    bar(x0, y0 + t, x0 + t, y1 - t);
    bar(x1 - t, y0 + t, x1, y1 - t);
}
// The smallest picture, in pixels high, that texts are drawn at the floor on.
constexpr float kFloorPictureHeight = 360;
}  // namespace

void Renderer::drawScreen(Engine& engine) {
    UISystem* ui = engine.subsystem<UISystem>();
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    const std::vector<UINode> nodes = ui ? ui->layout(engine.scene) : layoutCanvases(engine.scene, screen, {0, 0, screen.x, screen.y});
    const UIButton* focused = ui ? ui->focused() : nullptr;
    drawnTexts_.clear();
    // The layouts leave room for the text floor on a picture 360 pixels
    // high; on a smaller one the floor shrinks with it, keeping that room.
    const float picture = std::min(static_cast<float>(height_), view_.h);
    const float textFloor = settings_.minTextHeight * std::min(1.0f, picture / kFloorPictureHeight);
    // The focus frame is as thick on every button of a canvas, also on one
    // drawn at a scale of its own (art laid out in its own pixels).
    float canvasScale = 1;
    for (const UINode& node : nodes) {
        GameObject& obj = *node.object;
        if (obj.getComponent<Canvas>()) canvasScale = node.scale;
        if (node.alpha <= 0) continue;
        const ScreenRect& r = node.rect;
        if (focused && obj.getComponent<UIButton>() == focused) focusFrame(*batch_, *textures_, r, canvasScale, node.alpha);
        if (auto* image = obj.getComponent<UIImage>(); image && image->enabled()) {
            const UIButton* button = obj.getComponent<UIButton>();
            const std::shared_ptr<const Sprite>& sprite = showsPressedArt(button, node) ? button->pressedSprite : image->sprite;
            Color c = times(image->color, buttonTint(button, node));
            c.a *= node.alpha;
            const Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
            if (sprite && sprite->sheet &&
                textures_->blank(sprite->sheet->imagePath, sprite->frame.x, sprite->frame.y, sprite->frame.w, sprite->frame.h)) {
                // A blank frame over the whole screen (a veil waiting to fade
                // in) would still cost blending every pixel of it.
            } else if (sprite && sprite->sheet && batch_->software()) {
                // Scaled once, copied unscaled every frame.
                const Sprite& sp = *sprite;
                const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
                const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
                TextureRef tex = textures_->scaled(sp.sheet->imagePath, sp.frame.x, sp.frame.y, sp.frame.w, sp.frame.h, x1 - x0, y1 - y0);
                const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0), fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
                const Vec2 at[4] = {{fx0, fy0}, {fx1, fy0}, {fx1, fy1}, {fx0, fy1}};
                const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                if (tex) batch_->quad(tex.texture, at, uv, c, tex.opaque);
            } else if (sprite && sprite->sheet) {
                const Sprite& sp = *sprite;
                TextureRef tex = textures_->image(sp.sheet->imagePath);
                if (tex) {
                    const float u0 = static_cast<float>(sp.frame.x) / tex.w, u1 = static_cast<float>(sp.frame.x + sp.frame.w) / tex.w;
                    const float v0 = static_cast<float>(sp.frame.y) / tex.h, v1 = static_cast<float>(sp.frame.y + sp.frame.h) / tex.h;
                    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
                    batch_->quad(tex.texture, q, uv, c);
                }
            } else if (!sprite) {
                if (TextureRef tex = textures_->white()) batch_->plainRect(tex.texture, q, c);
            }
        }
        if (auto* text = obj.getComponent<UIText>(); text && text->enabled() && !text->text.empty()) {
            int px = static_cast<int>(std::lround(std::max(text->size * node.scale, textFloor)));
            // A pixel font is drawn at a whole multiple of its glyphs' height
            // no taller than asked: at least the multiple that reaches the floor.
            if (text->font && text->font->pixels && text->font->pixels->height > 0) {
                const int h = text->font->pixels->height;
                px = std::max(px, static_cast<int>(std::ceil(textFloor / static_cast<float>(h))) * h);
            }
            const int column = static_cast<int>(text->alignment) % 3;
            const int line = static_cast<int>(text->alignment) / 3;
            TextureRef tex = textures_->text(text->font, px, text->text, std::max(1, static_cast<int>(r.w)), column);
            if (!tex) continue;
            const float x = column == 0 ? r.x : column == 2 ? r.x + r.w - tex.w : r.x + (r.w - tex.w) * 0.5f;
            const float y = line == 0 ? r.y : line == 2 ? r.y + r.h - tex.h : r.y + (r.h - tex.h) * 0.5f;
            const Vec2 q[4] = {{x, y}, {x + tex.w, y}, {x + tex.w, y + tex.h}, {x, y + tex.h}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Color c = text->color;
            c.a *= node.alpha;
            batch_->quad(tex.texture, q, uv, c);
            drawnTexts_.push_back({&obj, {x, y, static_cast<float>(tex.w), static_cast<float>(tex.h)}, px});
        }
    }
}

}  // namespace canopy

#include "engine/render/batch.h"

#include <algorithm>
#include <cmath>

#include "engine/render/textures.h"

namespace canopy {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Batch::Batch(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The software renderer fills triangles pixel by pixel but blits upright
// rectangles fast: a quad that is an upright rectangle (perhaps mirrored) goes
// that way. SDL queues the copies in order with the geometry, so layering holds.
bool Batch::copyRect(SDL_Texture* texture, const Vec2 (&q)[4], const Vec2 (&uv)[4], Color tint, const RowBands* rows) {
    if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[3].x || q[1].x != q[2].x) return false;
    if (uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[0].x != uv[3].x || uv[1].x != uv[2].x) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    int flip = SDL_FLIP_NONE;
    float u0 = uv[0].x, u1 = uv[1].x, v0 = uv[0].y, v1 = uv[3].y;
    if ((u1 < u0) != (q[1].x < q[0].x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v1 < v0) != (q[3].y < q[0].y)) flip |= SDL_FLIP_VERTICAL;
    const SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * tw)), static_cast<int>(std::lround(std::min(v0, v1) * th)),
                       static_cast<int>(std::lround(std::abs(u1 - u0) * tw)), static_cast<int>(std::lround(std::abs(v1 - v0) * th))};
    const SDL_FRect dst{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::abs(q[1].x - q[0].x), std::abs(q[3].y - q[0].y)};
    flush();
    SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(texture, channel(tint.a));
    ++quads_;
    if (rows && copyBands(texture, src, dst, static_cast<SDL_RendererFlip>(flip), tint, *rows)) return true;
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
    return true;
}

bool Batch::copyBands(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, Color tint,
                      const RowBands& rows) {
    // Only a copy of one picture pixel to one window pixel on whole pixels,
    // not turned upside down, is cut by rows: each piece then lands exactly
    // where the whole copy would have put it.
    if ((flip & SDL_FLIP_VERTICAL) || dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h) ||
        dst.x != std::floor(dst.x) || dst.y != std::floor(dst.y))
        return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    // A tinted or faded picture blends its opaque rows too.
    const bool plain = tint.r >= 1 && tint.g >= 1 && tint.b >= 1 && tint.a >= 1;
    for (const RowBands::Run& run : rows.runs) {
        const int y0 = std::max(run.y0, src.y), y1 = std::min(run.y1, src.y + src.h);
        if (y0 >= y1 || run.kind == RowBands::Kind::Clear) continue;
        const SDL_BlendMode want = run.kind == RowBands::Kind::Opaque && plain ? SDL_BLENDMODE_NONE : mode;
        SDL_SetTextureBlendMode(texture, want);
        const SDL_Rect from{src.x, y0, src.w, y1 - y0};
        const SDL_FRect to{dst.x, dst.y + static_cast<float>(y0 - src.y), dst.w, static_cast<float>(y1 - y0)};
        SDL_RenderCopyExF(renderer_, texture, &from, &to, 0, nullptr, flip);
        ++drawCalls_;
    }
    SDL_SetTextureBlendMode(texture, mode);
    return true;
}

void Batch::quad(SDL_Texture* texture, const Vec2 (&given)[4], const Vec2 (&uv)[4], Color tint, bool opaque,
                 const RowBands* rows) {
    if (tint.a <= 0) return;
    Vec2 corners[4] = {given[0], given[1], given[2], given[3]};
    const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y && corners[0].x == corners[3].x &&
                         corners[1].x == corners[2].x;
    if (snap_ && upright)
        for (Vec2& c : corners) c = {std::round(c.x), std::round(c.y)};
    const SDL_BlendMode mode = opaque && tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    SDL_BlendMode current = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &current);
    if (current != mode) {
        if (texture == texture_) flush();
        SDL_SetTextureBlendMode(texture, mode);
    }
    if (software_ && copyRect(texture, corners, uv, tint, rows)) return;
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
    const SDL_Color c{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
    if (c.a == 0) return;
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, c, SDL_FPoint{uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++quads_;
}

void Batch::plainRect(SDL_Texture* white, const Vec2 (&given)[4], Color tint) {
    Vec2 q[4] = {given[0], given[1], given[2], given[3]};
    const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x;
    if (snap_ && upright)
        for (Vec2& c : q) c = {std::round(c.x), std::round(c.y)};
    const bool whole = std::all_of(std::begin(q), std::end(q), [](Vec2 c) { return c.x == std::floor(c.x) && c.y == std::floor(c.y); });
    // The software renderer stretches a copy through a temporary picture as
    // large as the rectangle, every time: for a veil over the whole screen
    // that is most of a frame. Filling an upright rectangle on whole pixels
    // with the tint gives the same pixels directly.
    if (!software_ || !upright || !whole || tint.a <= 0) {
        const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad(white, given, uv, tint);
        return;
    }
    flush();
    const SDL_FRect r{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::abs(q[1].x - q[0].x), std::abs(q[3].y - q[0].y)};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a));
    SDL_RenderFillRectF(renderer_, &r);
    ++quads_;
    ++drawCalls_;
}

void Batch::flush() {
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace canopy

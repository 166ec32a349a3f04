#include "engine/render/batch.h"

namespace canopy {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }
}  // namespace

void Batch::quad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint) {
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

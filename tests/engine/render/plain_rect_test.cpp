#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/render/batch.h"

namespace canopy {
namespace {

// What a software renderer leaves on a patterned 96x64 picture after `draw`.
template <class Draw>
std::vector<Uint32> drawnOver(Draw draw) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 96, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<Uint32*>(target->pixels);
    for (int i = 0; i < 96 * 64; ++i) p[i] = 0xFF000000u | (static_cast<Uint32>(i) * 2654435761u) >> 8;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(pixel, nullptr, 0xFFFFFFFFu);
    SDL_Texture* white = SDL_CreateTextureFromSurface(renderer, pixel);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    {
        Batch batch(renderer);
        batch.setSnap(true);
        draw(batch, white);
        batch.flush();
    }
    SDL_RenderFlush(renderer);
    std::vector<Uint32> out(p, p + 96 * 64);
    SDL_DestroyTexture(white);
    SDL_FreeSurface(pixel);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return out;
}

TEST(PlainRect, FillsTheSamePixelsAsTheWhitePixelStretched) {
    // A screen veil, a panel half off the picture, one on fractions of a
    // pixel (snapped), each at several strengths of a dark and a light tint.
    const std::vector<std::array<Vec2, 4>> rects = {
        {{{0, 0}, {96, 0}, {96, 64}, {0, 64}}},
        {{{-10, 40}, {30, 40}, {30, 80}, {-10, 80}}},
        {{{10.3f, 5.6f}, {50.7f, 5.6f}, {50.7f, 20.2f}, {10.3f, 20.2f}}},
    };
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Color tint : {Color{0.04f, 0.08f, 0.06f, 1}, Color{0.04f, 0.08f, 0.06f, 0.5f}, Color{1, 0.86f, 0.32f, 0.02f},
                             Color{1, 1, 1, 0.73f}, Color{0, 0, 0, 0.3f}}) {
        for (const auto& r : rects) {
            const Vec2 q[4] = {r[0], r[1], r[2], r[3]};
            const auto stretched = drawnOver([&](Batch& b, SDL_Texture* white) { b.quad(white, q, uv, tint); });
            const auto filled = drawnOver([&](Batch& b, SDL_Texture* white) { b.plainRect(white, q, tint); });
            EXPECT_EQ(stretched, filled) << "tint alpha " << tint.a << ", rectangle from " << r[0].x << "," << r[0].y;
        }
    }
}

}  // namespace
}  // namespace canopy

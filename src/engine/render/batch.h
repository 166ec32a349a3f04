#pragma once
// Quads gathered into one geometry call per run of the same texture: a
// scene drawn from a few atlases costs a few calls, not one per sprite.
#include <SDL.h>

#include <vector>

#include "engine/core/math.h"

namespace canopy {

struct RowBands;

class Batch {
public:
    explicit Batch(SDL_Renderer* renderer);

    // Corners in screen pixels and texture coordinates in 0..1, in the order
    // top-left, top-right, bottom-right, bottom-left of the picture.
    // An opaque texture drawn at full alpha goes without blending.
    // With `rows`, the software renderer skips a copy's transparent rows and
    // copies its opaque ones without blending.
    void quad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint, bool opaque = false,
              const RowBands* rows = nullptr);
    // A rectangle of one colour: `white`, a texture of one white pixel,
    // stretched over the corners and tinted.
    void plainRect(SDL_Texture* white, const Vec2 (&corners)[4], Color tint);
    void flush();
    // Pixel art: upright pictures land on whole pixels.
    void setSnap(bool on) { snap_ = on; }

    // SDL's software renderer: scaled copies are slow there (see Textures::scaled).
    bool software() const { return software_; }
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    void resetCounts() { drawCalls_ = quads_ = 0; }

private:
    bool copyRect(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint, const RowBands* rows);
    bool copyBands(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, Color tint,
                   const RowBands& rows);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool snap_ = false;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0, quads_ = 0;
};

}  // namespace canopy

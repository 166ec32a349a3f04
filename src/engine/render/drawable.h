#pragma once
// What the world part of the picture is made of. Each component that shows
// something in the world (a sprite, a tile map, world text) is a Drawable:
// it says where it sorts and what it covers, and draws itself through a
// DrawContext. A live drawable is known to the renderer, so a frame visits
// only what can be drawn, not every component of every object.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace canopy {

class Batch;
class Renderer;
class Textures;
class TileChunks;
struct TextureRef;

struct RenderStats {
    int sprites = 0;     // quads drawn, world and screen
    int culled = 0;      // world pictures skipped as off screen
    int drawCalls = 0;
};

// The view a drawable draws into, in the pixels of the target being drawn.
class DrawContext {
public:
    DrawContext(Textures& textures, Batch& batch, RenderStats& stats) : textures(textures), batch(batch), stats(stats) {}

    Textures& textures;
    Batch& batch;
    RenderStats& stats;
    Vec2 camera;                 // world position drawn at `centre`
    // The camera exactly. Pixel art is drawn from `camera` snapped to whole
    // art pixels and the remainder shifts the final picture; a background
    // that follows part of the camera's motion shifts by this one.
    Vec2 trueCamera;
    Vec2 centre;                 // in target pixels
    float width = 0, height = 0; // target size in pixels
    float pixelsPerUnit = 1;
    float frameAlpha = 0;        // Time::interpolation, for smoothing
    TileChunks* chunks = nullptr; // tile layers baked into pictures, when available

    Vec2 toScreen(Vec2 world) const {
        return {(world.x - camera.x) * pixelsPerUnit + centre.x, centre.y - (world.y - camera.y) * pixelsPerUnit};
    }
    Vec2 toWorld(Vec2 screen) const {
        return {(screen.x - centre.x) / pixelsPerUnit + camera.x, (centre.y - screen.y) / pixelsPerUnit + camera.y};
    }
    // Half the view's size in world units (about the centre).
    Vec2 halfView() const { return {width * 0.5f / pixelsPerUnit, height * 0.5f / pixelsPerUnit}; }
    // True (and counted as culled) when the screen quad lies wholly outside the target.
    bool culled(const Vec2 (&quad)[4]) const;
    void quad(const TextureRef& texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint) const;
};

// World-space box, for culling before anything is drawn.
struct WorldBox {
    Vec2 lo, hi;
};

class Drawable : public Component {
public:
    Drawable() = default;
    // A copy (a spawned template) is known to no renderer until it goes live.
    Drawable(const Drawable& other) : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder) {}
    ~Drawable() override;

    std::string sortingLayer = "Default";
    int sortingOrder = 0;

private:
    // Declared here, beside sortingOrder, it fills what would be padding
    // (and so do the fields after sequence_ with a sprite's first fields).
    std::uint32_t slot_ = 0;  // index in the renderer's loose or resting list

public:

    // Nothing to show this frame (no picture, fully transparent, no text).
    virtual bool hidden() const = 0;
    // A box in the world holding the picture; false when it cannot be known
    // cheaply (then only the drawing itself culls).
    virtual bool bounds(WorldBox& box) const = 0;
    // Draws the picture shifted by `offset` world units (a moving body's smoothing).
    virtual void draw(const DrawContext& ctx, Vec2 offset) const = 0;
    // A box holding the picture with either flip, good for as long as the
    // object's transform does not change and the drawable does not call
    // wake(); false when there is none. A drawable with one that stood
    // still for a while rests: frames look at it only when it is near the view.
    virtual bool restingBounds(WorldBox& /*box*/) const { return false; }

    // Order among equal sorting layers and orders: the order drawables first showed.
    std::uint64_t sequence() const { return sequence_; }

    void onLiveChanged(bool live) override;
    void onDestroyed() override;
    // A resting picture whose transform (or a parent's) changed wakes.
    void onTransformChanged() override { wake(); }

protected:
    // Something restingBounds depends on changed (besides the transform).
    void wake();

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    std::uint64_t sequence_ = 0;
    bool resting_ = false;
};

}  // namespace canopy

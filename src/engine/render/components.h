#pragma once
// What the view draws besides sprites: the camera's settings, tile maps,
// world text and the font asset text is set in.
#include <map>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/drawable.h"

namespace canopy {

class SpriteRenderer;

// Optional settings on the object named "Main Camera"; without it the view
// uses the renderer's defaults and only the object's position counts.
class CameraView : public Component {
public:
    float viewHeight = 11.25f;            // world units from the bottom of the screen to the top
    Color background{0.09f, 0.16f, 0.13f, 1};
};

// Draws the Tilemap on the same object, tinted by its material colour
// (fading tiles change only the alpha).
class TilemapRenderer : public Drawable {
public:
    Color color = Color::white();

    bool hidden() const override { return color.a <= 0; }
    bool bounds(WorldBox& box) const override;
    void draw(const DrawContext& ctx, Vec2 offset) const override;
};

// A background picture that scrolls slower than the world. With follow 0
// it stays put on the screen, with 1 it moves with the world; repeatX tiles
// the sprite on the same object sideways to fill the view.
class ParallaxLayer : public Component {
public:
    float follow = 0.5f;
    bool repeatX = true;

    void onLiveChanged(bool live) override;
};

// A TrueType font file, opened at the size each text needs when drawn; or a
// pixel font (a "*.font.json" file: glyphs cut from one picture, drawn at a
// whole multiple of their size so they stay on the art's pixel grid).
struct Font : Asset {
    std::vector<unsigned char> bytes;

    struct Glyph {
        int x = 0, y = 0, w = 0;  // in the picture; every glyph is `height` tall
    };
    struct Pixels {
        std::string imagePath;  // relative to the assets folder
        int height = 0;         // glyph height in the picture's pixels
        int spacing = 0;        // added to each glyph's width to advance
        std::map<std::uint32_t, Glyph> glyphs;  // by code point
    };
    std::optional<Pixels> pixels;
};

template <>
struct AssetLoader<Font> {
    static std::shared_ptr<Font> load(const std::filesystem::path& file, AssetCache& cache);
};

enum class TextAlign { Left, Center, Right };

// A text label placed in the world: its object's position is the anchor,
// the text centred on it vertically and aligned on it horizontally.
class TextMesh : public Drawable {
public:
    std::string text;
    Color color = Color::white();
    float size = 0.5f;                    // height of one line in world units
    std::shared_ptr<const Font> font;     // empty: the default font
    TextAlign alignment = TextAlign::Center;
    // A dark rim round the letters, one pixel of the picture they are drawn
    // into (an art pixel where the world is drawn as pixel art), so that pale
    // words read over a pale sky or the sun; fully transparent draws none.
    // It fades with the text's own alpha.
    Color outline{0, 0, 0, 0};
    // The words stay inside the view, a little in from its edges, wherever
    // their anchor is: a sign still fading out as the hero walks on keeps its
    // first letters on screen.
    bool stayInView = false;

    // A picture that belongs with the words (the key drawn beside a sign):
    // while it shows, the view keeps it and the words in view as one, and it
    // moves as far as they do, so it stays where it stands beside them.
    void keepBeside(SpriteRenderer& picture);
    // Other words these give way to: held against the view's edge, these
    // words (and the pictures beside them) stop short of those while they
    // show, rather than run into them (a sign fading out at the edge as the
    // hero reaches the next one).
    void giveWayTo(const TextMesh& other);
    bool givesWayTo(const TextMesh& other) const;
    // How far the words move this frame to stay in view, in the pixels of
    // the target drawn into; nothing without stayInView.
    Vec2 viewShift(const DrawContext& ctx) const;

    bool hidden() const override { return text.empty() || color.a <= 0; }
    // A text's width is known only once it is set in its font.
    bool bounds(WorldBox&) const override { return false; }
    void draw(const DrawContext& ctx, Vec2 offset) const override;

private:
    // The move that keeps the box (in target pixels) and the pictures shown
    // beside it inside the view.
    Vec2 keepInView(const DrawContext& ctx, float left, float top, float right, float bottom) const;

    // A copy (a spawned sign) starts with no pictures or other words of its own.
    struct Links {
        std::vector<Handle<const SpriteRenderer>> pictures;
        std::vector<Handle<const TextMesh>> others;
        Links() = default;
        Links(const Links&) {}
        Links& operator=(const Links&) { return *this; }
    };
    Links links_;
};

}  // namespace canopy

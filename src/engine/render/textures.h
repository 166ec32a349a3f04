#pragma once
// Textures made on first use for the renderer they belong to: images by
// their path below the assets folder, and rendered texts. A picture that
// cannot be read is reported once and then drawn as nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/assets.h"

typedef struct _TTF_Font TTF_Font;

namespace canopy {

struct Font;

struct TextureRef {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    explicit operator bool() const { return texture != nullptr; }
};

class Textures {
public:
    Textures(SDL_Renderer* renderer, AssetCache& assets, std::string defaultFontPath);
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // An image by its path below the assets folder (or an absolute path).
    TextureRef image(const std::string& path);
    // A 1x1 white texture, for plain coloured rectangles.
    TextureRef white();
    // `text` in white at `pixelHeight`, wrapped at `wrapWidth` pixels (0: only at
    // line breaks), lines aligned 0 left, 1 centre, 2 right; tint it when drawing. Empty when the font cannot be used.
    TextureRef text(const std::shared_ptr<const Font>& font, int pixelHeight, const std::string& text, int wrapWidth, int align = 0);

    // Drops texts not drawn for a while; call once per frame.
    void endFrame();

private:
    TTF_Font* ttf(const std::shared_ptr<const Font>& font, int pixelHeight);
    std::shared_ptr<const Font> defaultFont();
    void reportOnce(const std::string& what);

    SDL_Renderer* renderer_;
    AssetCache& assets_;
    std::string defaultFontPath_;
    std::shared_ptr<const Font> defaultFont_;
    bool defaultFontTried_ = false;
    std::map<std::string, TextureRef> images_;
    TextureRef white_;
    struct TextEntry {
        TextureRef ref;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<const Font*, int, int, int, std::string>;
    std::map<TextKey, TextEntry> texts_;
    struct OpenFont {
        std::shared_ptr<const Font> font;  // the bytes the open font reads from
        TTF_Font* ttf = nullptr;
    };
    std::map<std::pair<const Font*, int>, OpenFont> fonts_;
    std::set<std::string> reported_;
    std::uint64_t frame_ = 0;
};

}  // namespace canopy

#pragma once
// Textures made on first use for the renderer they belong to: images by
// their path below the assets folder, and rendered texts. A picture that
// cannot be read is reported once and then drawn as nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/assets.h"

typedef struct _TTF_Font TTF_Font;

namespace canopy {

struct Font;

// A picture's rows in runs that are entirely transparent, entirely opaque or
// mixed, for the software renderer, which blends pixel by pixel: it skips
// the first, copies the second and blends only the last.
struct RowBands {
    enum class Kind : std::uint8_t { Clear, Opaque, Mixed };
    struct Run {
        int y0 = 0, y1 = 0;  // rows [y0, y1)
        Kind kind = Kind::Mixed;
    };
    std::vector<Run> runs;
    // Nothing when no run would be skipped or copied (too small, or mixed
    // throughout) or when the whole picture is opaque anyway.
    static std::shared_ptr<const RowBands> of(const SDL_Surface* argb);
};

struct TextureRef {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // no pixel lets anything show through
    std::shared_ptr<const RowBands> rows;  // see RowBands; may be empty
    explicit operator bool() const { return texture != nullptr; }
};

// Gives back the textures of a cache's entries (each with `ref` and
// `lastUsed`) not used for more than `keep` frames.
template <class Cache>
void dropUnused(Cache& cache, std::uint64_t frame, std::uint64_t keep) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > keep) {
            if (it->second.ref.texture) SDL_DestroyTexture(it->second.ref.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

// True when every pixel of an ARGB8888 surface has full alpha.
bool surfaceIsOpaque(const SDL_Surface* surface);

// Pictures decoded before anything draws them, away from the game's thread
// (a scene's sheets while its window opens), several at once. Textures take
// them from here instead of reading and decoding the files in the frame that
// first shows them.
class DecodedImages {
public:
    DecodedImages() = default;
    ~DecodedImages() { clear(); }
    DecodedImages(const DecodedImages&) = delete;
    DecodedImages& operator=(const DecodedImages&) = delete;

    // Decodes the images at `paths` below the assets folder (each once), on
    // up to `threads` threads besides the caller's.
    void decode(const AssetCache& assets, const std::vector<std::string>& paths, unsigned threads);
    struct Taken {
        SDL_Surface* surface = nullptr;  // ARGB8888; the taker frees it
        std::string error;               // why there is no surface
    };
    // The picture decoded for `path`, handed over; nothing if it was not
    // decoded here (or was taken already).
    std::optional<Taken> take(const std::string& path);
    // Frees what was not taken.
    void clear();
    bool empty() const { return decoded_.empty(); }

private:
    std::map<std::string, Taken> decoded_;
};

class Textures {
public:
    Textures(SDL_Renderer* renderer, AssetCache& assets, std::string defaultFontPath);
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // An image by its path below the assets folder (or an absolute path).
    TextureRef image(const std::string& path);
    // The part (x, y, w, h) of an image scaled once to outW x outH pixels,
    // for the software renderer, which scales a blended copy through a
    // temporary picture every time. Dropped when not drawn for a while.
    TextureRef scaled(const std::string& path, int x, int y, int w, int h, int outW, int outH);
    // Whether every pixel of the part (x, y, w, h) of an image is fully
    // transparent (a blank animation frame, a veil before it fades in): such
    // a picture changes nothing where it is drawn. False when it cannot be read.
    bool blank(const std::string& path, int x, int y, int w, int h);
    // A 1x1 white texture, for plain coloured rectangles.
    TextureRef white();
    // `text` in white at `pixelHeight`, wrapped at `wrapWidth` pixels (0: only at
    // line breaks), lines aligned 0 left, 1 centre, 2 right; tint it when drawing. Empty when the font cannot be used.
    TextureRef text(const std::shared_ptr<const Font>& font, int pixelHeight, const std::string& text, int wrapWidth, int align = 0);
    // The rim `radius` pixels wide round the same text's letters, in white
    // (tint it), `radius` pixels larger than the text on every side: drawn
    // under the text, it outlines it. Empty for a radius under 1.
    TextureRef textOutline(const std::shared_ptr<const Font>& font, int pixelHeight, const std::string& text, int wrapWidth,
                           int align, int radius);

    // Drops texts not drawn for a while; call once per frame.
    void endFrame();

    // An image read into memory (ARGB8888, copied without blending), for
    // pictures made from it on the CPU; nullptr when it cannot be read.
    SDL_Surface* imageSurface(const std::string& path);
    SDL_Renderer* renderer() const { return renderer_; }
    // Images are taken from `ahead` where it decoded them (nullptr: none).
    void takeDecodedFrom(DecodedImages* ahead) { ahead_ = ahead; }

private:
    // A text's letters (outline 0) or their rim (outline > 0), made once and kept while drawn.
    TextureRef cachedText(const std::shared_ptr<const Font>& font, int pixelHeight, const std::string& text, int wrapWidth,
                          int align, int outline);
    // The letters in white on clear, ARGB8888; the caller frees it.
    SDL_Surface* textSurface(const Font& font, const std::shared_ptr<const Font>& shared, int pixelHeight,
                             const std::string& text, int wrapWidth, int align);
    SDL_Surface* pixelText(const Font& font, int pixelHeight, const std::string& text, int align);
    static SDL_Surface* rimOf(SDL_Surface* letters, int radius);

    // The image at `path` decoded to ARGB8888 (the caller frees it), or
    // nullptr with the problem reported once.
    SDL_Surface* decoded(const std::string& path);
    TTF_Font* ttf(const std::shared_ptr<const Font>& font, int pixelHeight);
    std::shared_ptr<const Font> defaultFont();
    void reportOnce(const std::string& what);

    SDL_Renderer* renderer_;
    AssetCache& assets_;
    DecodedImages* ahead_ = nullptr;
    std::string defaultFontPath_;
    std::shared_ptr<const Font> defaultFont_;
    bool defaultFontTried_ = false;
    std::map<std::string, TextureRef> images_;
    std::map<std::string, SDL_Surface*> surfaces_;   // images read for scaling
    using ScaledKey = std::tuple<std::string, int, int, int, int, int, int>;
    struct ScaledEntry {
        TextureRef ref;
        std::uint64_t lastUsed = 0;
    };
    std::map<ScaledKey, ScaledEntry> scaled_;
    std::map<std::tuple<std::string, int, int, int, int>, bool> blank_;
    TextureRef white_;
    struct TextEntry {
        TextureRef ref;
        std::uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<const Font*, int, int, int, int, std::string>;  // font, height, wrap, align, outline, text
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

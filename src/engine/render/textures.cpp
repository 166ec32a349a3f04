#include "engine/render/textures.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/sdl_thread.h"
#include "engine/render/components.h"

namespace canopy {

namespace {
// Texts unused for this many frames give their texture back.
constexpr std::uint64_t kTextKeepFrames = 120;

// Our largest sheet is under half a million pixels; a picture far larger
// would take gigabytes once decoded (a PNG of 100 KB can claim 30000x30000).
constexpr std::size_t kMaxImageBytes = 64u << 20;
constexpr std::uint64_t kMaxImagePixels = 4096u * 4096u;

// Decodes an image file, refusing before decoding what is not a regular
// file, is too large, or is a PNG whose header claims too many pixels.
SDL_Surface* loadImage(const std::string& file, std::string& error) {
    const platform::ReadResult read = platform::readFile(file, kMaxImageBytes);
    if (!read) {
        error = read.error;
        return nullptr;
    }
    const std::vector<std::uint8_t>& b = read.bytes;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin())) {
        auto be32 = [&](std::size_t at) {
            return std::uint64_t{b[at]} << 24 | std::uint64_t{b[at + 1]} << 16 | std::uint64_t{b[at + 2]} << 8 | b[at + 3];
        };
        const std::uint64_t w = be32(16), h = be32(20);
        if (w * h > kMaxImagePixels) {
            error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
                    std::to_string(kMaxImagePixels) + " allowed";
            return nullptr;
        }
    }
    SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1);
    if (!s) error = IMG_GetError();
    return s;
}

// An image file decoded to ARGB8888, the layout of the offscreen picture and
// of the software renderer's fast blending path.
SDL_Surface* loadArgb(const std::string& file, std::string& error) {
    SDL_Surface* surface = loadImage(file, error);
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) error = SDL_GetError();
    }
    return surface;
}
}  // namespace

void DecodedImages::decode(const AssetCache& assets, const std::vector<std::string>& paths, unsigned threads) {
    std::vector<std::string> todo;
    for (const std::string& path : paths)
        if (!decoded_.contains(path) && std::find(todo.begin(), todo.end(), path) == todo.end()) todo.push_back(path);
    if (todo.empty()) return;
    // The image library sets itself up on first use; once, before the threads.
    IMG_Init(IMG_INIT_PNG);
    std::vector<Taken> results(todo.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < todo.size();)
            results[i].surface = loadArgb(assets.resolve(todo[i]).string(), results[i].error);
    };
    // SDL's own threads: a broken file leaves an error text behind in SDL,
    // which it frees only for threads it started.
    std::vector<platform::SdlThread> helpers(std::min<std::size_t>(threads, todo.size() - 1));
    for (platform::SdlThread& h : helpers)
        if (!h.start(work, "picture decoding")) break;  // the caller's thread does the rest
    work();
    for (platform::SdlThread& h : helpers) h.rethrow();
    for (std::size_t i = 0; i < todo.size(); ++i) decoded_[todo[i]] = std::move(results[i]);
}

std::optional<DecodedImages::Taken> DecodedImages::take(const std::string& path) {
    auto it = decoded_.find(path);
    if (it == decoded_.end()) return std::nullopt;
    Taken taken = std::move(it->second);
    decoded_.erase(it);
    return taken;
}

void DecodedImages::clear() {
    for (auto& [path, taken] : decoded_)
        if (taken.surface) SDL_FreeSurface(taken.surface);
    decoded_.clear();
}

bool surfaceIsOpaque(const SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

std::shared_ptr<const RowBands> RowBands::of(const SDL_Surface* s) {
    // Pictures this small cost little to blend whole.
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->h < 16 || s->w < 16) return nullptr;
    auto bands = std::make_shared<RowBands>();
    bool useful = false, allOpaque = true;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        bool clear = true, opaque = true;
        for (int x = 0; x < s->w && (clear || opaque); ++x) {
            const Uint32 a = row[x] >> 24;
            clear = clear && a == 0;
            opaque = opaque && a == 0xFF;
        }
        const Kind kind = clear ? Kind::Clear : opaque ? Kind::Opaque : Kind::Mixed;
        useful = useful || kind != Kind::Mixed;
        allOpaque = allOpaque && kind == Kind::Opaque;
        if (!bands->runs.empty() && bands->runs.back().kind == kind) bands->runs.back().y1 = y + 1;
        else bands->runs.push_back({y, y + 1, kind});
    }
    if (!useful || allOpaque) return nullptr;
    return bands;
}

Textures::Textures(SDL_Renderer* renderer, AssetCache& assets, std::string defaultFontPath)
    : renderer_(renderer), assets_(assets), defaultFontPath_(std::move(defaultFontPath)) {}

Textures::~Textures() {
    for (auto& [path, ref] : images_)
        if (ref.texture) SDL_DestroyTexture(ref.texture);
    for (auto& [key, entry] : texts_)
        if (entry.ref.texture) SDL_DestroyTexture(entry.ref.texture);
    for (auto& [key, open] : fonts_)
        if (open.ttf) TTF_CloseFont(open.ttf);
    for (auto& [key, entry] : scaled_)
        if (entry.ref.texture) SDL_DestroyTexture(entry.ref.texture);
    for (auto& [path, surface] : surfaces_)
        if (surface) SDL_FreeSurface(surface);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
}

void Textures::reportOnce(const std::string& what) {
    if (reported_.insert(what).second) logError(what);
}

SDL_Surface* Textures::decoded(const std::string& path) {
    std::string error;
    SDL_Surface* surface = nullptr;
    if (std::optional<DecodedImages::Taken> ahead = ahead_ ? ahead_->take(path) : std::nullopt) {
        surface = ahead->surface;
        error = std::move(ahead->error);
    } else {
        surface = loadArgb(assets_.resolve(path).string(), error);
    }
    if (!surface) reportOnce("image " + path + ": cannot be read (" + error + "); it is not drawn");
    return surface;
}

TextureRef Textures::image(const std::string& path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second;
    TextureRef& ref = images_[path];
    SDL_Surface* surface = decoded(path);
    if (!surface) return ref;
    ref.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    ref.w = surface->w;
    ref.h = surface->h;
    // Opaque art (a sky) is copied, not blended.
    ref.opaque = surfaceIsOpaque(surface);
    ref.rows = RowBands::of(surface);
    SDL_FreeSurface(surface);
    if (!ref.texture) {
        reportOnce("image " + path + ": no texture could be made (" + SDL_GetError() + "); it is not drawn");
        return ref;
    }
    // Pixel art stays crisp at any zoom.
    SDL_SetTextureScaleMode(ref.texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(ref.texture, ref.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return ref;
}

SDL_Surface* Textures::imageSurface(const std::string& path) {
    if (auto it = surfaces_.find(path); it != surfaces_.end()) return it->second;
    SDL_Surface*& surface = surfaces_[path];
    surface = decoded(path);
    if (surface) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return surface;
}

TextureRef Textures::scaled(const std::string& path, int x, int y, int w, int h, int outW, int outH) {
    if (outW <= 0 || outH <= 0 || outW > 4096 || outH > 4096) return {};
    ScaledKey key{path, x, y, w, h, outW, outH};
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.ref;
    }
    ScaledEntry& entry = scaled_[key];
    entry.lastUsed = frame_;
    SDL_Surface* source = imageSurface(path);
    if (!source) return {};
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return {};
    SDL_Rect from{x, y, w, h}, to{0, 0, outW, outH};
    // Nearest-pixel scaling, alpha copied as it is.
    if (SDL_BlitScaled(source, &from, out, &to) == 0) {
        entry.ref.texture = SDL_CreateTextureFromSurface(renderer_, out);
        entry.ref.w = outW, entry.ref.h = outH;
        entry.ref.opaque = surfaceIsOpaque(out);
        if (entry.ref.texture)
            SDL_SetTextureBlendMode(entry.ref.texture, entry.ref.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(out);
    return entry.ref;
}

bool Textures::blank(const std::string& path, int x, int y, int w, int h) {
    const auto key = std::make_tuple(path, x, y, w, h);
    if (auto it = blank_.find(key); it != blank_.end()) return it->second;
    bool& clear = blank_[key];
    const SDL_Surface* s = imageSurface(path);
    if (!s || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > s->w || y + h > s->h) return clear = false;
    clear = true;
    for (int row = y; row < y + h && clear; ++row) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
        for (int col = x; col < x + w; ++col)
            if (p[col] >> 24) {
                clear = false;
                break;
            }
    }
    return clear;
}

TextureRef Textures::white() {
    if (white_) return white_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return white_;
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    white_.texture = SDL_CreateTextureFromSurface(renderer_, s);
    white_.w = white_.h = 1;
    SDL_FreeSurface(s);
    if (white_.texture) SDL_SetTextureBlendMode(white_.texture, SDL_BLENDMODE_BLEND);
    return white_;
}

std::shared_ptr<const Font> Textures::defaultFont() {
    if (!defaultFontTried_) {
        defaultFontTried_ = true;
        try {
            defaultFont_ = assets_.get<Font>(defaultFontPath_);
        } catch (const AssetError& e) {
            reportOnce(std::string(e.what()) + "; texts without a font are not drawn");
        }
    }
    return defaultFont_;
}

TTF_Font* Textures::ttf(const std::shared_ptr<const Font>& font, int pixelHeight) {
    const auto key = std::make_pair(font.get(), pixelHeight);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.ttf;
    OpenFont& open = fonts_[key];
    open.font = font;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        reportOnce(std::string("fonts cannot be used: ") + TTF_GetError());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(font->bytes.data(), static_cast<int>(font->bytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelHeight) : nullptr;
    if (!f) reportOnce("font " + font->path + ": cannot be opened (" + TTF_GetError() + ")");
    open.ttf = f;
    return f;
}

TextureRef Textures::text(const std::shared_ptr<const Font>& font, int pixelHeight, const std::string& text, int wrapWidth,
                          int align) {
    return cachedText(font, pixelHeight, text, wrapWidth, align, 0);
}

TextureRef Textures::textOutline(const std::shared_ptr<const Font>& font, int pixelHeight, const std::string& text,
                                 int wrapWidth, int align, int radius) {
    return radius > 0 ? cachedText(font, pixelHeight, text, wrapWidth, align, std::min(radius, 64)) : TextureRef{};
}

TextureRef Textures::cachedText(const std::shared_ptr<const Font>& given, int pixelHeight, const std::string& text,
                                int wrapWidth, int align, int outline) {
    if (text.empty() || pixelHeight <= 0) return {};
    const std::shared_ptr<const Font> font = given ? given : defaultFont();
    if (!font) return {};
    pixelHeight = std::min(pixelHeight, 512);
    TextKey key{font.get(), pixelHeight, wrapWidth, align, outline, text};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.ref;
    }
    TextEntry& entry = texts_[key];
    entry.lastUsed = frame_;
    SDL_Surface* s = textSurface(*font, font, pixelHeight, text, wrapWidth, align);
    if (!s) return {};
    if (outline > 0) {
        SDL_Surface* rim = rimOf(s, outline);
        SDL_FreeSurface(s);
        if (!(s = rim)) return {};
    }
    entry.ref.texture = SDL_CreateTextureFromSurface(renderer_, s);
    entry.ref.w = s->w;
    entry.ref.h = s->h;
    SDL_FreeSurface(s);
    if (entry.ref.texture) {
        // Pixel glyphs stay on their pixel grid however they are scaled.
        if (font->pixels) SDL_SetTextureScaleMode(entry.ref.texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(entry.ref.texture, SDL_BLENDMODE_BLEND);
    }
    return entry.ref;
}

SDL_Surface* Textures::textSurface(const Font& font, const std::shared_ptr<const Font>& shared, int pixelHeight,
                                   const std::string& text, int wrapWidth, int align) {
    if (font.pixels) return pixelText(font, pixelHeight, text, align);
    TTF_Font* f = ttf(shared, pixelHeight);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// The rim round a text's letters: every pixel within `radius` of a letter
// (square at 1, round beyond), in white, `radius` pixels wider on each side
// than the letters' picture, and clear where the letters themselves cover
// it, so a rim and its letters fading together do not darken the strokes.
SDL_Surface* Textures::rimOf(SDL_Surface* letters, int radius) {
    const int w = letters->w, h = letters->h, outW = w + 2 * radius, outH = h + 2 * radius;
    if (outW > 8192 || outH > 8192) return nullptr;
    SDL_Surface* rim = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!rim) return nullptr;
    if (SDL_MUSTLOCK(letters)) SDL_LockSurface(letters);
    auto alpha = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(letters->pixels) +
                                                                 static_cast<std::size_t>(y) * letters->pitch);
        return static_cast<int>(row[x] >> 24);
    };
    // The reach of the rim: a square of one pixel, a disc beyond.
    std::vector<std::pair<int, int>> reach;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (radius == 1 || dx * dx + dy * dy <= radius * radius + radius) reach.emplace_back(dx, dy);
    for (int y = 0; y < outH; ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rim->pixels) + static_cast<std::size_t>(y) * rim->pitch);
        for (int x = 0; x < outW; ++x) {
            const int lx = x - radius, ly = y - radius;
            int near = 0;
            for (const auto& [dx, dy] : reach) near = std::max(near, alpha(lx + dx, ly + dy));
            const int a = near * (255 - alpha(lx, ly)) / 255;
            out[x] = static_cast<std::uint32_t>(a) << 24 | 0xFFFFFFu;
        }
    }
    if (SDL_MUSTLOCK(letters)) SDL_UnlockSurface(letters);
    return rim;
}

namespace {
// Code points of UTF-8 text; a broken sequence gives U+FFFD.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        std::uint32_t cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = more >= 0 && i + static_cast<size_t>(more) < s.size() + (more == 0 ? 1 : 0);
        for (int k = 1; ok && k <= more; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(more) + 1 : 1;
    }
    return out;
}
}  // namespace

// Glyphs copied from the font's picture at a whole multiple of their size
// (the largest that fits the asked height, at least 1). A small letter the
// font lacks takes its capital; any other missing character a "?".
SDL_Surface* Textures::pixelText(const Font& font, int pixelHeight, const std::string& text, int align) {
    const Font::Pixels& px = *font.pixels;
    const int k = std::max(1, pixelHeight / px.height);
    auto glyphOf = [&](std::uint32_t cp) -> const Font::Glyph* {
        auto it = px.glyphs.find(cp);
        if (it == px.glyphs.end() && cp >= 'a' && cp <= 'z') it = px.glyphs.find(cp - 'a' + 'A');
        if (it == px.glyphs.end()) it = px.glyphs.find('?');
        return it == px.glyphs.end() ? nullptr : &it->second;
    };
    std::vector<std::vector<const Font::Glyph*>> lines(1);
    for (std::uint32_t cp : codePoints(text)) {
        if (cp == '\n') lines.emplace_back();
        else if (const Font::Glyph* g = glyphOf(cp)) lines.back().push_back(g);
    }
    auto widthOf = [&](const std::vector<const Font::Glyph*>& line) {
        int w = 0;
        for (size_t i = 0; i < line.size(); ++i) w += line[i]->w + (i + 1 < line.size() ? px.spacing : 0);
        return std::max(w, 0);
    };
    int width = 0;
    for (const auto& line : lines) width = std::max(width, widthOf(line));
    const int outW = width * k, outH = static_cast<int>(lines.size()) * px.height * k;
    if (outW <= 0 || outH <= 0 || outW > 8192 || outH > 8192) return nullptr;
    SDL_Surface* source = imageSurface(px.imagePath);
    if (!source) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Blended, so that neighbours sharing an outline column keep both outlines.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    for (size_t row = 0; row < lines.size(); ++row) {
        const int lineW = widthOf(lines[row]);
        int x = align == 1 ? (width - lineW) / 2 : align == 2 ? width - lineW : 0;
        for (const Font::Glyph* g : lines[row]) {
            SDL_Rect from{g->x, g->y, g->w, px.height};
            SDL_Rect to{x * k, static_cast<int>(row) * px.height * k, g->w * k, px.height * k};
            SDL_BlitScaled(source, &from, out, &to);
            x += g->w + px.spacing;
        }
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    return out;
}

void Textures::endFrame() {
    ++frame_;
    dropUnused(scaled_, frame_, kTextKeepFrames);
    dropUnused(texts_, frame_, kTextKeepFrames);
}

}  // namespace canopy

#include "engine/render/components.h"

#include <SDL_ttf.h>

#include "engine/core/reflection.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/json_file.h"

namespace canopy {
namespace {

// The first code point of a short UTF-8 text, or 0 if it is not exactly one.
std::uint32_t onlyCodePoint(const std::string& s) {
    const auto b = [&](size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])); };
    if (s.size() == 1 && b(0) < 0x80) return b(0);
    if (s.size() == 2 && (b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return 0;
}

std::shared_ptr<Font> loadPixelFont(const std::filesystem::path& file, AssetCache& cache) {
    std::string name = file.generic_string();
    if (!cache.root().empty()) {
        const auto rel = file.lexically_normal().lexically_relative(cache.root().lexically_normal());
        if (!rel.empty() && *rel.begin() != "..") name = rel.generic_string();
    }
    const std::string where = "font " + name;
    const nlohmann::json j = platform::readJsonAsset(file, where, 1u << 20);
    if (!j.is_object()) throw AssetError(where + ": not a JSON object");
    auto whole = [&](const char* key, int lo, int hi) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer() || *it < lo || *it > hi)
            throw AssetError(where + ": \"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
        return it->get<int>();
    };
    Font::Pixels px;
    const auto image = j.find("image");
    if (image == j.end() || !image->is_string() || image->get<std::string>().empty())
        throw AssetError(where + ": no \"image\" file named");
    const std::filesystem::path imageFile = file.parent_path() / image->get<std::string>();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(imageFile, ec)) throw AssetError(where + ": its image " + image->get<std::string>() + " is missing");
    px.imagePath = (std::filesystem::path(name).parent_path() / image->get<std::string>()).generic_string();
    px.height = whole("height", 1, 256);
    px.spacing = j.contains("spacing") ? whole("spacing", -16, 16) : 0;
    const auto glyphs = j.find("glyphs");
    if (glyphs == j.end() || !glyphs->is_object() || glyphs->empty()) throw AssetError(where + ": no \"glyphs\" object");
    for (const auto& [text, g] : glyphs->items()) {
        const std::uint32_t cp = onlyCodePoint(text);
        const std::string which = where + ", glyph \"" + text.substr(0, 8) + "\"";
        if (!cp) throw AssetError(which + ": a glyph is named by one character");
        if (!g.is_array() || g.size() != 3 || !g[0].is_number_integer() || !g[1].is_number_integer() ||
            !g[2].is_number_integer() || g[0] < 0 || g[1] < 0 || g[2] < 1 || g[2] > 256)
            throw AssetError(which + ": must be [x, y, width] in the picture");
        px.glyphs[cp] = {g[0].get<int>(), g[1].get<int>(), g[2].get<int>()};
    }
    auto font = std::make_shared<Font>();
    font->pixels = std::move(px);
    return font;
}

}  // namespace

std::shared_ptr<Font> AssetLoader<Font>::load(const std::filesystem::path& file, AssetCache& cache) {
    if (file.filename().string().ends_with(".font.json")) return loadPixelFont(file, cache);
    constexpr std::size_t kMaxFontBytes = 64u << 20;
    auto font = std::make_shared<Font>();
    auto read = platform::readFile(file.string(), kMaxFontBytes);
    if (!read) throw AssetError("font " + file.generic_string() + ": " + (read.error.empty() ? "cannot read the file" : read.error));
    font->bytes = std::move(read.bytes);
    // Opening it once now turns a damaged file into an error at load time
    // instead of a silent blank at the first draw.
    if (!TTF_WasInit() && TTF_Init() != 0) throw AssetError(std::string("fonts cannot be used: ") + TTF_GetError());
    SDL_RWops* rw = SDL_RWFromConstMem(font->bytes.data(), static_cast<int>(font->bytes.size()));
    TTF_Font* opened = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (!opened) throw AssetError("font " + file.generic_string() + ": not a font file this game can read (" + TTF_GetError() + ")");
    TTF_CloseFont(opened);
    return font;
}

CANOPY_REFLECT(CameraView) {
    t.field("viewHeight", &CameraView::viewHeight).field("background", &CameraView::background);
}

CANOPY_REFLECT(TilemapRenderer) {
    t.field("color", &TilemapRenderer::color);
    t.field("sortingLayer", &TilemapRenderer::sortingLayer).field("sortingOrder", &TilemapRenderer::sortingOrder);
}

CANOPY_REFLECT(ParallaxLayer) { t.field("follow", &ParallaxLayer::follow).field("repeatX", &ParallaxLayer::repeatX); }

CANOPY_REFLECT(TextMesh) {
    t.field("text", &TextMesh::text).field("color", &TextMesh::color).field("size", &TextMesh::size);
    t.field("font", &TextMesh::font).field("alignment", &TextMesh::alignment);
    t.field("outline", &TextMesh::outline).field("stayInView", &TextMesh::stayInView);
    t.field("sortingLayer", &TextMesh::sortingLayer).field("sortingOrder", &TextMesh::sortingOrder);
}

}  // namespace canopy

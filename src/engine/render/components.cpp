#include "engine/render/components.h"

#include <SDL_ttf.h>

#include "engine/core/reflection.h"
#include "engine/platform/atomic_file.h"

namespace canopy {

std::shared_ptr<Font> AssetLoader<Font>::load(const std::filesystem::path& file, AssetCache&) {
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
    t.field("sortingLayer", &TextMesh::sortingLayer).field("sortingOrder", &TextMesh::sortingOrder);
}

}  // namespace canopy

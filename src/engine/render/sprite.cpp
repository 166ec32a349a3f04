#include "engine/render/sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"
#include "engine/platform/json_file.h"

namespace canopy {
namespace fs = std::filesystem;

namespace {

// The name of a file as data names it: relative to the assets folder when
// it lies inside it, so that errors and cache keys read the same.
std::string assetName(const fs::path& file, const AssetCache& cache) {
    if (!cache.root().empty()) {
        const fs::path rel = file.lexically_normal().lexically_relative(cache.root().lexically_normal());
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.generic_string();
}

float number(const nlohmann::json& j, const std::string& file, const std::string& what) {
    if (!j.is_number()) throw AssetError(file + ": " + what + " is not a number");
    return j.get<float>();
}

}  // namespace

std::shared_ptr<SpriteSheet> AssetLoader<SpriteSheet>::load(const fs::path& file, AssetCache& cache) {
    const std::string name = assetName(file, cache);
    const nlohmann::json j = platform::readJsonAsset(file, "sprite sheet " + name, 4u << 20);
    if (!j.is_object()) throw AssetError("sprite sheet " + name + ": not a JSON object");

    auto sheet = std::make_shared<SpriteSheet>();
    const auto image = j.find("image");
    if (image == j.end() || !image->is_string() || image->get<std::string>().empty())
        throw AssetError("sprite sheet " + name + ": no \"image\" file named");
    const fs::path imageFile = file.parent_path() / image->get<std::string>();
    std::error_code ec;
    if (!fs::is_regular_file(imageFile, ec))
        throw AssetError("sprite sheet " + name + ": its image " + assetName(imageFile, cache) + " is missing");
    sheet->imagePath = assetName(imageFile, cache);
    if (auto ppu = j.find("pixelsPerUnit"); ppu != j.end()) {
        sheet->pixelsPerUnit = number(*ppu, "sprite sheet " + name, "\"pixelsPerUnit\"");
        if (!(sheet->pixelsPerUnit > 0)) throw AssetError("sprite sheet " + name + ": \"pixelsPerUnit\" must be above 0");
    }
    const auto frames = j.find("frames");
    if (frames == j.end() || !frames->is_object()) throw AssetError("sprite sheet " + name + ": no \"frames\" object");
    for (const auto& [frameName, f] : frames->items()) {
        const std::string where = "sprite sheet " + name + ", frame \"" + frameName.substr(0, 64) + "\"";
        const auto rect = f.find("rect");
        if (!f.is_object() || rect == f.end() || !rect->is_array() || rect->size() != 4)
            throw AssetError(where + ": \"rect\" must be [x, y, w, h]");
        SpriteSheet::Frame frame;
        frame.x = static_cast<int>(number((*rect)[0], where, "rect x"));
        frame.y = static_cast<int>(number((*rect)[1], where, "rect y"));
        frame.w = static_cast<int>(number((*rect)[2], where, "rect width"));
        frame.h = static_cast<int>(number((*rect)[3], where, "rect height"));
        if (frame.x < 0 || frame.y < 0 || frame.w <= 0 || frame.h <= 0)
            throw AssetError(where + ": the rectangle is empty or negative");
        if (auto pivot = f.find("pivot"); pivot != f.end()) {
            if (!pivot->is_array() || pivot->size() != 2) throw AssetError(where + ": \"pivot\" must be [x, y]");
            frame.pivot = {number((*pivot)[0], where, "pivot x"), number((*pivot)[1], where, "pivot y")};
        }
        sheet->frames.emplace(frameName, frame);
    }
    return sheet;
}

std::shared_ptr<Sprite> AssetLoader<Sprite>::load(const fs::path& file, AssetCache& cache) {
    const std::string full = file.generic_string();
    const auto hash = full.rfind('#');
    if (hash == std::string::npos || hash + 1 == full.size())
        throw AssetError("sprite " + assetName(file, cache) + ": expected \"sheet.json#frame\"");
    const std::string sheetName = assetName(fs::path(full.substr(0, hash)), cache);
    const std::string frameName = full.substr(hash + 1);
    auto sprite = std::make_shared<Sprite>();
    sprite->sheet = cache.get<SpriteSheet>(sheetName);
    const auto it = sprite->sheet->frames.find(frameName);
    if (it == sprite->sheet->frames.end())
        throw AssetError("sprite sheet " + sheetName + " has no frame \"" + frameName.substr(0, 64) + "\"");
    sprite->frameName = frameName;
    sprite->frame = it->second;
    sprite->pixelsPerUnit = sprite->sheet->pixelsPerUnit;
    return sprite;
}

CANOPY_REFLECT(SpriteRenderer) {
    t.property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::setSprite).field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX).field("flipY", &SpriteRenderer::flipY);
    t.field("sortingLayer", &SpriteRenderer::sortingLayer).field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace canopy

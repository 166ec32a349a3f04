#include "player/key.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_file.h"

namespace canopy {

std::shared_ptr<game::Key> AssetLoader<game::Key>::load(const std::filesystem::path& file, AssetCache& cache) {
    const nlohmann::json j = platform::readJsonAsset(file, file.string(), 64 * 1024);
    if (!j.is_object()) throw AssetError(file.string() + ": a key file must be a JSON object");
    auto key = std::make_shared<game::Key>();
    auto text_of = [&](const char* name, std::string& out) {
        if (!j.contains(name)) return;
        if (!j[name].is_string()) throw AssetError(file.string() + ": \"" + name + "\" must be a text");
        out = j[name].get<std::string>();
    };
    if (j.contains("itemID")) {
        if (!j["itemID"].is_number_integer()) throw AssetError(file.string() + ": \"itemID\" must be a whole number");
        key->itemID = j["itemID"].get<int>();
    }
    text_of("keyName", key->keyName);
    text_of("description", key->description);
    text_of("message", key->message);
    std::string image;
    text_of("image", image);
    if (!image.empty()) key->image = cache.get<Sprite>(image);
    return key;
}

}  // namespace canopy

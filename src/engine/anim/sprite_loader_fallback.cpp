// Stand-in sprite loaders for builds without the drawing module. They are
// weak symbols: the drawing module's real loaders replace them at link time.
// Until then a sprite can only come from AssetCache::put.
#include "engine/render/sprite.h"

namespace canopy {

__attribute__((weak)) std::shared_ptr<SpriteSheet> AssetLoader<SpriteSheet>::load(const std::filesystem::path& file,
                                                                                  AssetCache&) {
    throw AssetError(file.string() + ": this build cannot load sprite sheets");
}

__attribute__((weak)) std::shared_ptr<Sprite> AssetLoader<Sprite>::load(const std::filesystem::path& file,
                                                                        AssetCache&) {
    throw AssetError(file.string() + ": this build cannot load sprites");
}

}  // namespace canopy

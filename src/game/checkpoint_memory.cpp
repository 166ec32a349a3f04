#include "game/checkpoint_memory.h"

#include "engine/core/scene_manager.h"

namespace canopy::game {

void CheckPointMemory::passed(const std::string& scene, Vec2 position) {
    scene_ = scene;
    position_ = position;
}

void CheckPointMemory::armRespawn(const SceneManager& scenes) {
    armedLoad_ = scenes.loadCount() + 1;
}

std::optional<Vec2> CheckPointMemory::respawnFor(const SceneManager& scenes) {
    if (armedLoad_ != 0 && scenes.loadCount() == armedLoad_ && scene_ == scenes.activeName()) return position_;
    if (scenes.loadCount() != armedLoad_) forget();
    return std::nullopt;
}

void CheckPointMemory::forget() {
    scene_.clear();
    position_.reset();
    armedLoad_ = 0;
}

}  // namespace canopy::game

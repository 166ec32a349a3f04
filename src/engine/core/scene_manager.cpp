#include "engine/core/scene_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace canopy {

int SceneManager::buildIndexOf(const std::string& name) const {
    auto it = std::find(list_.begin(), list_.end(), name);
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

void SceneManager::addCodeScene(const std::string& name, Builder b) {
    codeScenes_[name] = std::move(b);
    if (buildIndexOf(name) < 0) list_.push_back(name);
}

bool SceneManager::has(const std::string& name) const { return buildIndexOf(name) >= 0; }

bool SceneManager::available(const std::string& name) const {
    if (!has(name)) return false;
    return codeScenes_.contains(name) || !made_ || made_(name);
}

std::string SceneManager::firstAvailable() const {
    for (const std::string& name : list_)
        if (available(name)) return name;
    return {};
}

bool SceneManager::load(const std::string& name) {
    if (!has(name)) {
        logError("no scene \"" + name + "\" in the scene list");
        return false;
    }
    pending_ = name;
    return true;
}

bool SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list_.size())) {
        logError("no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pending_ = list_[static_cast<size_t>(buildIndex)];
    return true;
}

bool SceneManager::applyPending(Engine& engine) {
    if (!pending_) return true;
    const std::string name = *pending_;
    pending_.reset();
    return loadNow(engine, name);
}

bool SceneManager::loadNow(Engine& engine, const std::string& name) {
    for (size_t i = 0; i < engine.subsystems().size(); ++i) engine.subsystems()[i]->sceneUnloading(engine);
    engine.scene.clear(true);
    active_ = name;
    ++loadCount_;
    lastError_.clear();
    {
        // Nothing of a scene that failed to build wakes: it is cleared while
        // its objects still wait.
        Scene::BuildScope scope(engine.scene);
        try {
            auto code = codeScenes_.find(name);
            if (code != codeScenes_.end()) code->second(engine, name);
            else if (builder_) builder_(engine, name);
            else throw std::runtime_error("no way to build scenes is set up");
        } catch (const std::exception& e) {
            lastError_ = "scene \"" + name + "\": " + e.what();
            logError(lastError_);
            engine.scene.clear(true);
            return false;
        }
    }
    for (size_t i = 0; i < engine.subsystems().size(); ++i) engine.subsystems()[i]->sceneLoaded(engine);
    return true;
}

}  // namespace canopy

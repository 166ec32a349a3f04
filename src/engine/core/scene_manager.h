#pragma once
// The scene list and scene changes. A load, by name or build index, replaces
// the whole scene at the end of the frame: every object not kept across loads
// is destroyed with its routines, then the new scene's objects are built.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace canopy {

class Engine;

class SceneManager {
public:
    // Builds a scene's objects into the engine's scene; throws on bad content.
    using Builder = std::function<void(Engine&, const std::string& name)>;

    // The scene list fixes build indices: 0, 1, 2... in the order given.
    void setSceneList(std::vector<std::string> names) { list_ = std::move(names); }
    const std::vector<std::string>& sceneList() const { return list_; }
    int buildIndexOf(const std::string& name) const;
    // How scenes are built: one builder for all (files), or one per name (code).
    void setBuilder(Builder b) { builder_ = std::move(b); }
    void addCodeScene(const std::string& name, Builder b);

    // Asks for a load at the end of this frame; false if the scene is unknown.
    bool load(const std::string& name);
    bool load(int buildIndex);
    bool loadPending() const { return pending_.has_value(); }

    // Which listed scenes can be built now (a level not drawn yet cannot);
    // without it every listed scene counts as made.
    void setAvailability(std::function<bool(const std::string&)> made) { made_ = std::move(made); }
    bool available(const std::string& name) const;
    // The first scene of the list that can be built, or "" when none can.
    std::string firstAvailable() const;

    const std::string& activeName() const { return active_; }
    // Scene loads carried out so far; a load in progress already counts.
    std::uint64_t loadCount() const { return loadCount_; }
    int activeBuildIndex() const { return buildIndexOf(active_); }
    bool has(const std::string& name) const;

    // Engine side: carries out a pending load. Returns false and logs when the
    // scene could not be built; the error text stays for the window to show.
    bool applyPending(Engine& engine);
    // Loads at once (start-up); same result as applyPending.
    bool loadNow(Engine& engine, const std::string& name);
    const std::string& lastError() const { return lastError_; }

private:
    std::vector<std::string> list_;
    Builder builder_;
    std::map<std::string, Builder> codeScenes_;
    std::function<bool(const std::string&)> made_;
    std::optional<std::string> pending_;
    std::string active_;
    std::string lastError_;
    std::uint64_t loadCount_ = 0;
};

}  // namespace canopy

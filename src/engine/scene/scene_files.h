#pragma once
// Scenes from files: the scene list, the prefab library and the map loader
// as one engine module. install() hands the SceneManager the list and a
// builder that loads each scene's map; check() is the scene checker.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/scene/prefab.h"
#include "engine/scene/report.h"
#include "engine/scene/scene_list.h"
#include "engine/scene/tiled_map.h"

namespace canopy::scene {

class SceneFiles : public Subsystem {
public:
    // The engine's module, made on first use.
    static SceneFiles& of(Engine& engine);
    explicit SceneFiles(Engine& engine) : engine_(engine), prefabs_(engine), tiled_(engine, prefabs_) {}

    // Reads the scene list and sets up the SceneManager to build scenes from
    // their maps. False (with the problem logged) when the list is unusable.
    bool install();
    const SceneList& list() const { return list_; }
    PrefabLibrary& prefabs() { return prefabs_; }

    // Builds the named scene (from the list) or any map file into `target`.
    // `placed`, if given, receives each object placed by the map under its id.
    void buildScene(const std::string& name, Scene& target, Report& report,
                    std::map<int, Handle<GameObject>>* placed = nullptr);
    void buildMap(const std::string& file, Scene& target, Report& report) { tiled_.load(file, target, report); }

    // The scene checker: builds every listed scene (into a scene that is not
    // simulated, so no game code runs) and every prefab, writes each finding
    // to `out`, and returns 0 when there are none, else 1. Besides what the
    // loader finds, it reports every component requirement (see
    // RequirementInfo) that a placed object or a prefab leaves unmet.
    int check(std::ostream& out);

    // Writes the Tiled project `file` describing every prefab, and the object
    // types file beside it (tiled_project.h); findings and failures go to
    // `out`. Returns 0 when both are written and no prefab has a finding.
    int writeTiledProject(const std::string& file, std::ostream& out);

private:
    Engine& engine_;
    PrefabLibrary prefabs_;
    TiledLoader tiled_;
    SceneList list_;
};

}  // namespace canopy::scene

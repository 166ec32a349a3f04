#include "engine/scene/scene_files.h"

#include <filesystem>
#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/atomic_file.h"
#include "engine/scene/files.h"
#include "engine/scene/tiled_project.h"

namespace canopy::scene {
namespace fs = std::filesystem;

namespace {
// Reports the unmet requirements of every component of `root` and of the
// objects below it; `scene` is where named objects are looked for (none for
// a prefab, whose scene is not known).
void checkRequirements(const GameObject& root, const Scene* scene, const std::string& file, const std::string& id,
                       Report& report) {
    auto visit = [&](auto& self, const GameObject& o, const std::string& path) -> void {
        for (auto& c : o.components()) {
            const TypeInfo* type = TypeRegistry::instance().of(*c);
            if (!type) continue;
            for (const Unmet& u : unmetRequirements(*c, scene))
                report.add(FindingKind::MissingReference, file, id, path,
                           type->name + (u.field.empty() ? ": " : "." + u.field + " ") + u.problem);
        }
        for (const Transform* child : o.transform.children())
            self(self, child->gameObject(), path + "/" + child->gameObject().name);
    };
    visit(visit, root, root.name);
}
}  // namespace

SceneFiles& SceneFiles::of(Engine& engine) {
    if (auto* s = engine.subsystem<SceneFiles>()) return *s;
    return engine.addSubsystem<SceneFiles>(engine);
}

bool SceneFiles::install() {
    Report report;
    std::optional<SceneList> list = SceneList::read(engine_.assets, report);
    for (auto& f : report.findings()) logError(f.text());
    if (!list) return false;
    list_ = std::move(*list);
    // The physics world's layer table, and which layers meet, come from the scene list only.
    for (const std::string& problem : list_.installLayers(PhysicsWorld::of(engine_)))
        logError(std::string(SceneList::kFile) + ": " + problem);
    // Scenes made in code keep their place after the listed ones.
    std::vector<std::string> names = list_.names();
    for (const std::string& existing : engine_.scenes.sceneList())
        if (!list_.find(existing)) names.push_back(existing);
    engine_.scenes.setSceneList(std::move(names));
    engine_.scenes.setAvailability([this](const std::string& name) {
        const SceneEntry* entry = list_.find(name);
        std::error_code ec;
        return entry && fs::exists(engine_.assets.resolve(entry->file), ec);
    });
    engine_.scenes.setBuilder([this](Engine& e, const std::string& name) {
        Report r;
        buildScene(name, e.scene, r);
        for (auto& w : r.warnings()) logWarning(w);
        if (!r.ok()) throw std::runtime_error(r.summary());
    });
    return true;
}

void SceneFiles::buildScene(const std::string& name, Scene& target, Report& report,
                            std::map<int, Handle<GameObject>>* placed) {
    const SceneEntry* entry = list_.find(name);
    if (!entry) {
        report.add(FindingKind::BadFile, SceneList::kFile, "", "", "no scene \"" + name + "\" in the scene list");
        return;
    }
    std::error_code ec;
    if (!fs::exists(engine_.assets.resolve(entry->file), ec)) {
        report.add(FindingKind::BadFile, entry->file, "", "",
                   entry->planned ? "the scene \"" + name + "\" is not made yet" : "the map of scene \"" + name + "\" does not exist");
        return;
    }
    tiled_.load(entry->file, target, report, placed);
}

int SceneFiles::writeTiledProject(const std::string& file, std::ostream& out) {
    Report report;
    const TiledProject p = makeTiledProject(prefabs_, report);
    for (const Finding& f : report.findings()) out << f.text() << "\n";
    auto write = [&](const fs::path& path, const Json& doc) {
        const std::string text = doc.dump(4) + "\n";
        const auto result = platform::writeFileAtomically(
            path.string(), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        if (!result) out << result.error << "\n";
        return static_cast<bool>(result);
    };
    const bool written = write(file, p.project) && write(fs::path(file).parent_path() / kTiledObjectTypesFile, p.objectTypes);
    return written && report.ok() ? 0 : 1;
}

int SceneFiles::check(std::ostream& out) {
    Report report;
    int scenes = 0;
    if (list_.scenes.empty()) {
        if (auto list = SceneList::read(engine_.assets, report)) list_ = std::move(*list);
    }
    for (const SceneEntry& e : list_.scenes) {
        std::error_code ec;
        const bool exists = fs::exists(engine_.assets.resolve(e.file), ec);
        if (!exists && e.planned) {
            report.warn(e.file + ": scene \"" + e.name + "\" is planned and not made yet");
            continue;
        }
        if (exists && e.planned) report.warn(e.file + ": scene \"" + e.name + "\" exists; drop its \"planned\" mark");
        Scene scratch(&engine_, false);
        std::map<int, Handle<GameObject>> placed;
        buildScene(e.name, scratch, report, &placed);
        for (auto& [id, obj] : placed)
            if (GameObject* o = obj.get()) checkRequirements(*o, &scratch, e.file, std::to_string(id), report);
        ++scenes;
    }
    const std::vector<std::string> prefabNames = prefabs_.allNames();
    for (const std::string& p : prefabNames) {
        std::string why;
        GameObject* tpl = prefabs_.get(p, report, &why);
        if (!tpl && !why.empty()) report.add(FindingKind::BadFile, PrefabLibrary::fileOf(p), "", "", why);
        if (tpl) checkRequirements(*tpl, nullptr, PrefabLibrary::fileOf(p), "", report);
    }
    for (const std::string& w : report.warnings()) out << "warning: " << w << "\n";
    for (const Finding& f : report.findings()) out << f.text() << "\n";
    out << "checked " << scenes << " scene" << (scenes == 1 ? "" : "s") << " and " << prefabNames.size() << " prefab"
        << (prefabNames.size() == 1 ? "" : "s") << ": " << report.findings().size() << " finding"
        << (report.findings().size() == 1 ? "" : "s") << "\n";
    return report.ok() ? 0 : 1;
}

}  // namespace canopy::scene

#pragma once
// Prefabs: object hierarchies kept as JSON files, "assets/prefabs/<Name>.prefab.json"
// (a name may have folders: "enemies/Snake"). Each is built once per run
// into the engine's template scene and stays there; scenes place copies of
// it, and fields that name a prefab point at the template itself, so that
// spawning from it, or switching it off, works as on any template.
//
// A file holds one object node:
//   {"name": "Player", "tag": "Player", "layer": "Default", "active": true,
//    "position": [0, 0], "rotation": 0, "scale": [1, 1],
//    "components": [{"type": "Player", "enabled": true, "fields": {"speedX": 5,
//                    "arrow": {"prefab": "Arrow"}, "groundCheck": "GroundCheck"}}],
//    "children": [ <object node> or <instance node>, ... ]}
// An instance node places another prefab (also allowed as the file's root,
// which makes a variant of it):
//   {"prefab": "HealthBar", "name": "Bar", "position": [0, 1.2],
//    "overrides": {"HealthBar.max": 3, "Fill/SpriteRenderer.color": "#ff0000"},
//    "children": [...]}
// Every key but "prefab" is optional. Paths in references ("GroundCheck",
// {"path": "Bar/Fill"}) start at the file's root object. See fields.h for the
// reference forms and the override addresses.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/report.h"

namespace canopy::scene {

class PrefabLibrary {
public:
    explicit PrefabLibrary(Engine& engine) : engine_(engine) {}

    // "Arrow" <-> "prefabs/Arrow.prefab.json" (relative to the assets folder).
    static std::string fileOf(const std::string& name);
    static std::optional<std::string> nameOfFile(std::string_view file);

    // The prefab's template, built on first use. Its findings (on every call)
    // go to `report`; with findings, the template may be incomplete. Null
    // when there is no such prefab file; `why` then says so.
    GameObject* get(const std::string& name, Report& report, std::string* why = nullptr);
    // As get, for references: a template still being built is fine here, so
    // prefabs may refer to each other.
    GameObject* reference(const std::string& name, Report& report);

    // Every prefab file below the assets' "prefabs" folder, by name.
    std::vector<std::string> allNames() const;

private:
    struct Entry {
        Handle<GameObject> root;
        bool building = false;
        bool missing = false;
        std::string why;
        std::vector<Finding> findings;
    };
    struct Build;
    GameObject* load(const std::string& name, Report& report, bool nesting, std::string* why);
    GameObject* buildNode(const Json& node, GameObject* parent, Build& b, const std::string& path);
    void applyTransform(const Json& node, GameObject& obj, Build& b, const std::string& path);
    void addComponents(const Json& list, GameObject& obj, Build& b, const std::string& path);

    Engine& engine_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace canopy::scene

#pragma once
// Designer values: finding the field an address names on an object, and
// setting queued values once every object of the file exists, so that
// references between them resolve.
//
// An address is "Component.field", or "field" when only one component of the
// object has a field of that name, optionally after a child path:
// "Child/Sub/Component.field". The names "tag", "layer", "scaleX" and
// "scaleY" (also after a child path) set the object itself.
//
// Reference values (fields of object type), in JSON:
//   {"prefab": "Arrow"}          the template of a prefab (engine.templates)
//   "prefabs/Arrow.prefab.json"  the same, by file
//   {"path": "Child/Sub"} or "Child/Sub"   an object below the instance root
//                                          ("" is the root itself)
//   12  or  {"object": 12, "path": "Child"}   scenes only: the object placed by
//                                          Tiled object 12 (or its child)
//   null                         no object
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/scene/report.h"

namespace canopy::scene {

class PrefabLibrary;

// Names the place a value came from, for findings.
struct Where {
    std::string file;
    std::string objectId;
    std::string objectName;
    bool operator==(const Where&) const = default;
};

class DataContext : public FieldContext {
public:
    DataContext(Engine& engine, PrefabLibrary& prefabs, Report& report) : engine_(engine), prefabs_(prefabs), report_(report) {}
    GameObject* resolveObject(const Json& ref) override;
    AssetCache& assets() override { return engine_.assets; }
    Engine* engine() override { return &engine_; }

    GameObject* base = nullptr;                 // the root of relative paths
    std::function<GameObject*(int)> objectById;  // Tiled object ids; empty in prefabs
    // Why the last reference resolved to nothing, and what kind of problem it is.
    std::string problem;
    FindingKind problemKind = FindingKind::DanglingReference;

private:
    GameObject* fail(FindingKind kind, std::string why);
    Engine& engine_;
    PrefabLibrary& prefabs_;
    Report& report_;
};

class FieldBinder {
public:
    // The field's value so far (null for object settings), worked out only
    // for a value that asks for it.
    using Current = std::function<Json()>;
    // Makes the value once the field is known, from its type name and its
    // value so far; nothing leaves the field as it is.
    using ValueFn = std::function<std::optional<Json>(const std::string& typeName, const Current& current)>;

    FieldBinder(Engine& engine, PrefabLibrary& prefabs, Report& report) : ctx_(engine, prefabs, report), report_(report) {}

    // Queues the value for the field `address` names on `root`; object
    // settings (tag, layer, scale) are set at once. A bad address is a finding.
    void queue(GameObject& root, const std::string& address, const ValueFn& value, const Where& where, GameObject* base);
    void queueField(Component& c, const FieldInfo& f, Json value, const Where& where, GameObject* base);
    // Sets every queued value in order; findings for those that do not fit.
    void apply(std::function<GameObject*(int)> objectById = {});

private:
    struct Pending {
        Handle<Component> component;
        const FieldInfo* field;
        Json value;
        Handle<GameObject> base;
        std::size_t where;  // in wheres_
    };
    bool setObjectValue(GameObject& target, const std::string& name, const Json& value, const Where& where);

    DataContext ctx_;
    Report& report_;
    std::vector<Pending> pending_;
    // The places values came from; an object's values share one.
    std::vector<Where> wheres_;
};

// Sets an object's layer from a name or a number; false if it names no layer.
bool setLayer(GameObject& object, const Json& value);

}  // namespace canopy::scene

/*
 * Applies designer values from JSON to objects in two stages. FieldBinder::queue turns an address
 * into a component and field, asks for the value and stores it, though tag, layer and scale are
 * set on the spot. FieldBinder::apply then writes the stored values in order, handing each setter
 * the shared DataContext, whose resolveObject turns JSON references into objects. Apply has to
 * wait until the objects that the values refer to exist. A bad address or value becomes a finding
 * in the report, and the remaining values are still handled.
 */
#include "engine/scene/fields.h"

#include "engine/scene/files.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/prefab.h"

namespace canopy::scene {

// Records the problem and returns null, so a resolver branch can report and give up in one return
// statement. FieldBinder::apply reads the record when a setter throws.
GameObject* DataContext::fail(FindingKind kind, std::string why) {
    problemKind = kind;
    problem = std::move(why);
    return nullptr;
}

// Takes a whole number (an object id), a text (a prefab file or child path) or an object with
// "prefab", "object" or "path". Null is none of these and ends in the failure at the bottom.
GameObject* DataContext::resolveObject(const Json& ref) {
    problem.clear();
    auto below = [&](GameObject* from, const std::string& path) -> GameObject* {
        if (!from) return fail(FindingKind::DanglingReference, "a path with nothing to start from");
        if (path.empty() || path == ".") return from;
        GameObject* found = from->findChild(path);
        return found ? found : fail(FindingKind::DanglingReference, "\"" + from->name + "\" has no child \"" + path + "\"");
    };
    auto byId = [&](const Json& id) -> GameObject* {
        // In prefabs `objectById` is empty, and calling an empty std::function would throw, so an
        // id there becomes a finding first.
        if (!objectById) return fail(FindingKind::DanglingReference, "object ids name objects of a scene, not of a prefab");
        if (!id.is_number_integer()) return fail(FindingKind::WrongType, "an object id must be a whole number");
        GameObject* o = objectById(id.get<int>());
        return o ? o : fail(FindingKind::DanglingReference, "no object with id " + id.dump() + " in this scene");
    };
    auto prefab = [&](const std::string& name) -> GameObject* {
        GameObject* t = prefabs_.reference(name, report_);
        return t ? t : fail(FindingKind::UnknownPrefab, "no prefab \"" + name + "\" (" + PrefabLibrary::fileOf(name) + ")");
    };
    if (ref.is_number_integer()) return byId(ref);
    if (ref.is_string()) {
        const std::string s = ref.get<std::string>();
        // A prefab file name wins over a child path: "prefabs/Arrow.prefab.json" gives the
        // template of Arrow, while "Child/Sub" is looked up below `base`.
        if (auto name = PrefabLibrary::nameOfFile(s)) return prefab(*name);
        return below(base, s);
    }
    if (ref.is_object()) {
        const Json* path = ref.contains("path") ? &ref["path"] : nullptr;
        if (path && !path->is_string()) return fail(FindingKind::WrongType, "\"path\" must be a text");
        const std::string p = path ? path->get<std::string>() : std::string();
        // "prefab" is tried before "object", and either one makes "path" start from the object it
        // names. Only a lone "path" starts from `base`.
        if (ref.contains("prefab")) {
            if (!ref["prefab"].is_string()) return fail(FindingKind::WrongType, "\"prefab\" must be a prefab name");
            GameObject* t = prefab(ref["prefab"].get<std::string>());
            // A failed prefab lookup returns null without going on to `below`, which would replace
            // its message with "a path with nothing to start from".
            return t && path ? below(t, p) : t;
        }
        if (ref.contains("object")) {
            GameObject* o = byId(ref["object"]);
            return o && path ? below(o, p) : o;
        }
        if (path) return below(base, p);
    }
    return fail(FindingKind::WrongType, "not an object reference: " + shortText(ref));
}

// Accepts a whole number from 0 to 31 or a layer name the physics world knows. Otherwise the
// object keeps its layer; 32, for one, misses the range, is no text either, and gives false.
bool setLayer(GameObject& object, const Json& value) {
    if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < 32) {
        object.layer = value.get<int>();
        return true;
    }
    if (!value.is_string()) return false;
    const int l = PhysicsWorld::of(object.scene().engine()).layers().index(value.get<std::string>());
    if (l < 0) return false;
    object.layer = l;
    return true;
}

// True means that the name is an object setting, even if its value was wrong and became a finding;
// false means the name is not one of them.
bool FieldBinder::setObjectValue(GameObject& target, const std::string& name, const Json& value, const Where& where) {
    if (name == "tag") {
        if (value.is_string()) target.tag = value.get<std::string>();
        else report_.add(FindingKind::WrongType, where.file, where.objectId, where.objectName, "\"tag\" must be a text");
        return true;
    }
    if (name == "layer") {
        if (!setLayer(target, value))
            report_.add(FindingKind::WrongType, where.file, where.objectId, where.objectName,
                        "\"layer\" " + shortText(value) + " names no physics layer of the scene list");
        return true;
    }
    if (name == "scaleX" || name == "scaleY") {
        if (!value.is_number()) {
            report_.add(FindingKind::WrongType, where.file, where.objectId, where.objectName, "\"" + name + "\" must be a number");
            return true;
        }
        // The whole scale is read and written back so that the other axes keep their values.
        Vec3 s = target.transform.localScale();
        (name == "scaleX" ? s.x : s.y) = value.get<float>();
        target.transform.setLocalScale(s);
        return true;
    }
    return false;
}

void FieldBinder::queue(GameObject& root, const std::string& address, const ValueFn& value, const Where& where,
                        GameObject* base) {
    GameObject* target = &root;
    std::string rest = address;
    // The last slash splits the child path from the field: "Child/Sub/Mover.speed" gives the path
    // "Child/Sub" and the rest "Mover.speed", which the dot then splits into class and field.
    if (const auto slash = address.find_last_of('/'); slash != std::string::npos) {
        const std::string path = address.substr(0, slash);
        rest = address.substr(slash + 1);
        target = root.findChild(path);
        if (!target) {
            report_.add(FindingKind::UnknownField, where.file, where.objectId, where.objectName,
                        "\"" + address + "\": \"" + root.name + "\" has no child \"" + path + "\"");
            return;
        }
    }
    const auto dot = rest.find('.');
    // These four names without a dot always mean the object itself, so a component's own field
    // called "tag" is reached only as "Component.tag".
    if (dot == std::string::npos && (rest == "tag" || rest == "layer" || rest == "scaleX" || rest == "scaleY")) {
        if (std::optional<Json> v = value("object setting", [] { return Json(); })) setObjectValue(*target, rest, *v, where);
        return;
    }

    const TypeRegistry& registry = TypeRegistry::instance();
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    if (dot != std::string::npos) {
        const std::string className = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
        // The first component of the class is taken and the search stops there, even if it lacks
        // the field, so the two checks below can tell a missing component from a missing field.
        for (auto& c : target->components()) {
            const TypeInfo* t = registry.of(*c);
            if (t && t->name == className) {
                component = c.get();
                field = t->field(fieldName);
                break;
            }
        }
        if (!component) {
            report_.add(FindingKind::UnknownField, where.file, where.objectId, where.objectName,
                        "\"" + address + "\": \"" + target->name + "\" has no " + className + " component");
            return;
        }
        if (!field) {
            report_.add(FindingKind::UnknownField, where.file, where.objectId, where.objectName,
                        "\"" + address + "\": " + className + " has no field \"" + fieldName + "\"");
            return;
        }
    } else {
        // The first match is kept, but the loop goes on counting: if two components both have
        // "speed", the count is 2 and the short address is refused as ambiguous.
        int matches = 0;
        for (auto& c : target->components()) {
            const TypeInfo* t = registry.of(*c);
            if (const FieldInfo* f = t ? t->field(rest) : nullptr) {
                if (matches++ == 0) {
                    component = c.get();
                    field = f;
                }
            }
        }
        if (matches != 1) {
            report_.add(FindingKind::UnknownField, where.file, where.objectId, where.objectName,
                        "\"" + address + "\": " +
                            (matches == 0 ? "no component of \"" + target->name + "\" has this field"
                                          : "several components have this field; write Component." + rest));
            return;
        }
    }
    // Reads the field as it stands now, without values queued earlier but not yet applied. It
    // refers to locals of this call, so `value` must not keep it for later.
    const Current current = [&] { return field->get(*component); };
    if (std::optional<Json> v = value(field->typeName, current)) queueField(*component, *field, std::move(*v), where, base);
}

void FieldBinder::queueField(Component& c, const FieldInfo& f, Json value, const Where& where, GameObject* base) {
    // Only the last place is compared, which is enough for an object's values queued in a row to
    // share one entry. Each pending value keeps an index, which stays right when the vector grows
    // and moves its elements.
    if (wheres_.empty() || !(wheres_.back() == where)) wheres_.push_back(where);
    // The field info is held by address, so it must stay in place until apply has run.
    pending_.push_back({Handle<Component>(&c), &f, std::move(value), Handle<GameObject>(base), wheres_.size() - 1});
}

// Values are set in queue order, so of two for the same field the later one is set last. Calling
// this without an argument puts an empty lookup back, so ids from an earlier scene no longer
// resolve.
void FieldBinder::apply(std::function<GameObject*(int)> objectById) {
    ctx_.objectById = std::move(objectById);
    for (Pending& p : pending_) {
        Component* c = p.component.get();
        // A component whose handle yields nothing by now is passed over without a finding.
        if (!c) continue;
        ctx_.base = p.base.get();
        // Cleared for each value, or a setter that fails without resolving a reference would be
        // reported with the previous value's problem.
        ctx_.problem.clear();
        const Where& w = wheres_[p.where];
        auto what = [&p] { return "field \"" + p.field->name + "\""; };
        try {
            p.field->set(*c, p.value, ctx_);
        } catch (const AssetError& e) {
            report_.add(FindingKind::MissingAsset, w.file, w.objectId, w.objectName, what() + ": " + e.what());
        } catch (const std::exception& e) {
            // A recorded problem says more than the exception: an unknown prefab is reported as
            // UnknownPrefab with its file, not as a general WrongType.
            if (!ctx_.problem.empty())
                report_.add(ctx_.problemKind, w.file, w.objectId, w.objectName, what() + ": " + ctx_.problem);
            else
                report_.add(FindingKind::WrongType, w.file, w.objectId, w.objectName,
                            what() + " (" + p.field->typeName + "): " + e.what());
        }
    }
    // Both lists are emptied together, because the pending values hold indexes into `wheres_`.
    pending_.clear();
    wheres_.clear();
}

}  // namespace canopy::scene

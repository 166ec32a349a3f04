#include "engine/scene/prefab.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/files.h"

namespace canopy::scene {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kFolder = "prefabs/";
constexpr std::string_view kSuffix = ".prefab.json";

bool readVec(const Json& j, Vec3& out, bool allowNumber) {
    if (allowNumber && j.is_number()) {
        const float v = j.get<float>();
        out = {v, v, v};
        return true;
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    out.x = j[0].get<float>();
    out.y = j[1].get<float>();
    if (j.size() == 3) out.z = j[2].get<float>();
    return true;
}
}  // namespace

struct PrefabLibrary::Build {
    Build(Engine& e, PrefabLibrary& lib, std::string n) : name(std::move(n)), file(fileOf(name)), binder(e, lib, report) {}
    std::string name, file;
    Report report;
    FieldBinder binder;
    GameObject* root = nullptr;
    Where where(const std::string& path, const GameObject* o) const { return {file, path, o ? o->name : ""}; }
    void add(FindingKind k, const std::string& path, const GameObject* o, std::string msg) {
        report.add(k, file, path, o ? o->name : "", std::move(msg));
    }
};

std::string PrefabLibrary::fileOf(const std::string& name) { return std::string(kFolder) + name + std::string(kSuffix); }

std::optional<std::string> PrefabLibrary::nameOfFile(std::string_view file) {
    if (!file.ends_with(kSuffix)) return std::nullopt;
    const auto plain = assetPath("", file);
    if (!plain || !plain->starts_with(kFolder)) return std::nullopt;
    return plain->substr(kFolder.size(), plain->size() - kFolder.size() - kSuffix.size());
}

std::vector<std::string> PrefabLibrary::allNames() const {
    std::vector<std::string> out;
    const fs::path folder = engine_.assets.resolve(std::string(kFolder));
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), engine_.assets.root(), ec).generic_string();
        if (it->is_regular_file(ec))
            if (auto n = nameOfFile(rel)) out.push_back(*n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* PrefabLibrary::get(const std::string& name, Report& report, std::string* why) {
    return load(name, report, true, why);
}

GameObject* PrefabLibrary::reference(const std::string& name, Report& report) { return load(name, report, false, nullptr); }

GameObject* PrefabLibrary::load(const std::string& name, Report& report, bool nesting, std::string* why) {
    auto known = entries_.find(name);
    if (known != entries_.end()) {
        Entry& e = known->second;
        if (e.building) {
            if (!nesting) return e.root.get();
            if (why) *why = "the prefab \"" + name + "\" would contain itself";
            return nullptr;
        }
        for (auto& f : e.findings) report.add(f);
        if (e.missing && why) *why = e.why;
        return e.root.get();
    }
    Entry& entry = entries_[name];
    const auto plain = assetPath("", fileOf(name));
    std::error_code ec;
    if (name.empty() || !plain || !fs::is_regular_file(engine_.assets.resolve(*plain), ec)) {
        entry.missing = true;
        entry.why = "no prefab \"" + name + "\" (no file " + fileOf(name) + ")";
        if (why) *why = entry.why;
        return nullptr;
    }
    Build b(engine_, *this, name);
    entry.building = true;
    if (std::optional<Json> doc = readJson(engine_.assets, b.file, b.report)) {
        const auto slash = name.find_last_of('/');
        try {
            GameObject* root = buildNode(*doc, nullptr, b, slash == std::string::npos ? name : name.substr(slash + 1));
            if (root) b.binder.apply();
        } catch (const Json::exception& e) {
            b.report.add(FindingKind::BadFile, b.file, "", "", std::string("unexpected content (") + e.what() + ")");
        }
    }
    // References into a template that failed halfway are kept: the findings
    // stop the scenes that use it from loading anyway.
    Entry& done = entries_[name];
    done.building = false;
    done.findings = b.report.findings();
    for (auto& f : done.findings) report.add(f);
    return done.root.get();
}

GameObject* PrefabLibrary::buildNode(const Json& node, GameObject* parent, Build& b, const std::string& path) {
    if (!node.is_object()) {
        b.add(FindingKind::BadFile, path, nullptr, "an object node must be a JSON object, not " + shortText(node));
        return nullptr;
    }
    static const std::vector<std::string> kKeys{"name", "tag", "layer", "active", "position", "rotation", "scale",
                                                "components", "children", "prefab", "overrides"};
    if (node.contains("name") && !node["name"].is_string()) b.add(FindingKind::WrongType, path, nullptr, "\"name\" must be a text");
    const bool named = node.contains("name") && node["name"].is_string();
    for (auto& [key, value] : node.items())
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
            b.report.add(FindingKind::UnknownField, b.file, path, named ? node["name"].get<std::string>() : "",
                         "unknown key \"" + key + "\"");

    GameObject* obj = nullptr;
    const bool instance = node.contains("prefab");
    if (instance) {
        if (!node["prefab"].is_string()) {
            b.add(FindingKind::WrongType, path, nullptr, "\"prefab\" must be a prefab name");
            return nullptr;
        }
        const std::string nested = node["prefab"].get<std::string>();
        std::string why;
        GameObject* tpl = get(nested, b.report, &why);
        if (!tpl) {
            b.add(why.find("contain itself") != std::string::npos ? FindingKind::BadFile : FindingKind::UnknownPrefab, path,
                  nullptr, why.empty() ? "the prefab \"" + nested + "\" could not be built" : why);
            return nullptr;
        }
        obj = &engine_.templates.instantiate(*tpl, parent);
        obj->transform.setLocalPosition(tpl->transform.localPosition());
        obj->transform.setLocalEulerAngles(tpl->transform.localEulerAngles());
    } else {
        obj = &engine_.templates.createObject(named ? node["name"].get<std::string>() : path.substr(path.find_last_of('/') + 1),
                                              parent);
    }
    if (named) obj->name = node["name"].get<std::string>();
    if (!parent) {
        b.root = obj;
        entries_[b.name].root = obj;
    }
    applyTransform(node, *obj, b, path);
    if (node.contains("components")) {
        if (instance) b.add(FindingKind::BadFile, path, obj, "a prefab instance takes \"overrides\", not \"components\"");
        else addComponents(node["components"], *obj, b, path);
    }
    if (node.contains("overrides")) {
        const Json& o = node["overrides"];
        if (!instance) b.add(FindingKind::BadFile, path, obj, "\"overrides\" belong to prefab instances; use \"components\"");
        else if (!o.is_object()) b.add(FindingKind::BadFile, path, obj, "\"overrides\" must be a JSON object");
        else
            for (auto& [address, value] : o.items()) {
                const Json v = value;
                b.binder.queue(*obj, address, [v](const std::string&, const FieldBinder::Current&) { return std::optional<Json>(v); }, b.where(path, obj), b.root);
            }
    }
    if (node.contains("children")) {
        const Json& c = node["children"];
        if (!c.is_array()) b.add(FindingKind::BadFile, path, obj, "\"children\" must be an array");
        else
            for (std::size_t i = 0; i < c.size(); ++i) {
                const std::string childName = c[i].is_object() && c[i].contains("name") && c[i]["name"].is_string()
                                                  ? c[i]["name"].get<std::string>()
                                                  : c[i].is_object() && c[i].contains("prefab") && c[i]["prefab"].is_string()
                                                        ? c[i]["prefab"].get<std::string>()
                                                        : "child" + std::to_string(i);
                buildNode(c[i], obj, b, path + "/" + childName);
            }
    }
    return obj;
}

void PrefabLibrary::applyTransform(const Json& node, GameObject& obj, Build& b, const std::string& path) {
    if (node.contains("tag")) {
        if (node["tag"].is_string()) obj.tag = node["tag"].get<std::string>();
        else b.add(FindingKind::WrongType, path, &obj, "\"tag\" must be a text");
    }
    if (node.contains("layer") && !setLayer(obj, node["layer"]))
        b.add(FindingKind::WrongType, path, &obj, "\"layer\" " + shortText(node["layer"]) + " names no physics layer of the scene list");
    if (node.contains("active")) {
        if (node["active"].is_boolean()) obj.setActive(node["active"].get<bool>());
        else b.add(FindingKind::WrongType, path, &obj, "\"active\" must be true or false");
    }
    Vec3 v;
    if (node.contains("position")) {
        if (readVec(node["position"], v, false)) obj.transform.setLocalPosition(v);
        else b.add(FindingKind::WrongType, path, &obj, "\"position\" must be [x, y] or [x, y, z]");
    }
    if (node.contains("rotation")) {
        const Json& r = node["rotation"];
        if (r.is_number()) obj.transform.setLocalEulerAngles({0, 0, r.get<float>()});
        else if (readVec(r, v, false)) obj.transform.setLocalEulerAngles(v);
        else b.add(FindingKind::WrongType, path, &obj, "\"rotation\" must be degrees or [x, y, z]");
    }
    if (node.contains("scale")) {
        v = {1, 1, 1};
        if (readVec(node["scale"], v, true)) obj.transform.setLocalScale(v);
        else b.add(FindingKind::WrongType, path, &obj, "\"scale\" must be a number, [x, y] or [x, y, z]");
    }
}

void PrefabLibrary::addComponents(const Json& list, GameObject& obj, Build& b, const std::string& path) {
    if (!list.is_array()) {
        b.add(FindingKind::BadFile, path, &obj, "\"components\" must be an array");
        return;
    }
    for (const Json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            b.add(FindingKind::BadFile, path, &obj, "a component needs a \"type\" naming its class");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(type);
        if (!info || !info->create) {
            b.add(FindingKind::UnknownClass, path, &obj,
                  info ? "the class " + type + " cannot be made from data" : "no component class \"" + type + "\"");
            continue;
        }
        for (auto& [key, value] : c.items())
            if (key != "type" && key != "enabled" && key != "fields")
                b.add(FindingKind::UnknownField, path, &obj, type + ": unknown key \"" + key + "\" (fields go in \"fields\")");
        Component& comp = obj.attach(info->create());
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) comp.setEnabled(c["enabled"].get<bool>());
            else b.add(FindingKind::WrongType, path, &obj, type + ": \"enabled\" must be true or false");
        }
        if (!c.contains("fields")) continue;
        if (!c["fields"].is_object()) {
            b.add(FindingKind::BadFile, path, &obj, type + ": \"fields\" must be a JSON object");
            continue;
        }
        for (auto& [fieldName, value] : c["fields"].items()) {
            const FieldInfo* f = info->field(fieldName);
            if (!f) b.add(FindingKind::UnknownField, path, &obj, type + " has no field \"" + fieldName + "\"");
            else b.binder.queueField(comp, *f, value, b.where(path, &obj), b.root);
        }
    }
}

}  // namespace canopy::scene

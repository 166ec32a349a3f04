#include "engine/core/reflection.h"

#include <cstdio>

#include "engine/core/scene.h"

namespace canopy {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::add(TypeInfo info) {
    owned_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo& ref = *owned_.back();
    byType_[ref.type] = &ref;
    // Data names classes by name, so a second class of the same name (two
    // files' private test classes, say) is reachable by its type only.
    if (!byName_.emplace(ref.name, &ref).second)
        std::fprintf(stderr, "warning: two component classes are named \"%s\"\n", ref.name.c_str());
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info);
    return out;
}

const TypeInfo* TypeInfo::base() const {
    return baseType == std::type_index(typeid(void)) ? nullptr : TypeRegistry::instance().find(baseType);
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    const TypeInfo* b = base();
    return b ? b->field(n) : nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    const TypeInfo* b = base();
    return b ? b->method(n) : nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
    for (auto& r : routines)
        if (r.name == n) return &r;
    const TypeInfo* b = base();
    return b ? b->routine(n) : nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (const TypeInfo* b = base()) out = b->allFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

namespace {
// A live scene's lookup sees active objects only; a scene that is only built
// (the checker's) has no active objects, so there the flags as set count.
GameObject* findNamed(const Scene& scene, const std::string& name) {
    if (scene.simulated()) return scene.find(name);
    for (auto& o : scene.objects()) {
        if (!o->alive() || o->name != name) continue;
        bool active = true;
        for (const GameObject* up = o.get(); up && active; up = up->parent()) active = up->activeSelf();
        if (active) return o.get();
    }
    return nullptr;
}
}  // namespace

std::vector<Unmet> unmetRequirements(const Component& c, const Scene* scene) {
    std::vector<Unmet> out;
    for (const TypeInfo* t = TypeRegistry::instance().of(c); t; t = t->base()) {
        for (const RequirementInfo& r : t->requirements) {
            if (!r.field.empty()) {
                if (r.inSceneOnly && !scene) continue;
                const std::size_t set = r.countSet(c);
                if (set >= r.atLeast) continue;
                out.push_back({r.field, r.atLeast == 1 ? "is not set"
                                                       : "needs at least " + std::to_string(r.atLeast) +
                                                             " set entries, has " + std::to_string(set)});
                continue;
            }
            if (!scene) continue;
            bool found = false;
            if (GameObject* o = findNamed(*scene, r.objectName))
                for (auto& other : o->components())
                    for (const TypeInfo* ot = TypeRegistry::instance().of(*other); ot && !found; ot = ot->base())
                        found = ot->name == r.componentClass;
            if (!found)
                out.push_back({"", "no object named \"" + r.objectName + "\" with a " + r.componentClass + " in the scene"});
        }
    }
    return out;
}

namespace detail {

void fieldTypeError(const char* expected, const Json& got) {
    throw FieldError(std::string("expected ") + expected + ", got " + got.dump());
}

Color colorFromJson(const Json& j) {
    if (j.is_string()) {
        // "#RRGGBB" or "#AARRGGBB", as the level editor writes colours.
        const std::string s = j.get<std::string>();
        unsigned a = 255, r = 0, g = 0, b = 0;
        int n = 0;
        if (s.size() == 9 && std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &a, &r, &g, &b, &n) == 4 && n == 9) {
        } else if (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &n) == 3 && n == 7) {
            a = 255;
        } else {
            fieldTypeError("a colour \"#RRGGBB\" or \"#AARRGGBB\"", j);
        }
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) fieldTypeError("a colour", j);
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
    fieldTypeError("a colour", j);
}

Json colorToJson(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

Vec3 vecFromJson(const Json& j, int size) {
    Vec3 v;
    if (j.is_array() && static_cast<int>(j.size()) >= 2 && static_cast<int>(j.size()) <= size) {
        for (auto& e : j)
            if (!e.is_number()) fieldTypeError("a vector of numbers", j);
        v.x = j[0].get<float>();
        v.y = j[1].get<float>();
        if (j.size() == 3) v.z = j[2].get<float>();
        return v;
    }
    if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        v.x = j["x"].get<float>();
        v.y = j["y"].get<float>();
        if (size == 3 && j.contains("z") && j["z"].is_number()) v.z = j["z"].get<float>();
        return v;
    }
    fieldTypeError(size == 2 ? "a vector [x, y]" : "a vector [x, y, z]", j);
}

}  // namespace detail
}  // namespace canopy

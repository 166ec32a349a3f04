/*
 * Turns the prefabs into the two JSON documents from which Tiled offers typed properties with
 * defaults. makeTiledProject first lists four fixed value classes, then gets each prefab, reads
 * the fields of its root's components through the type registry and makes a member of each field
 * Tiled can show. The finished member list is used twice, once as a class of the project and once
 * in the spelling of the object types file. Nothing is written to disk here; the caller receives
 * both documents.
 */
#include "engine/scene/tiled_project.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <map>

#include "engine/core/reflection.h"

namespace canopy::scene {
namespace {

// A float field's value as the designer typed it (2.45, not 2.4500000476...).
Json shortFloat(const Json& v) {
    if (!v.is_number_float()) return v;
    const float f = v.get<float>();
    // JSON has no form for NaN or infinity, so these are shown as 0.
    if (!std::isfinite(f)) return 0;
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float.
    // Parsing that text as a double drops the digits a direct widening would show: 0.1f gives
    // "0.1" and then 0.1, not 0.10000000149.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = 0;
    std::from_chars(buffer, end, d);
    return d;
}

Json member(const std::string& name, const std::string& type, Json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// "useAs" set to "property" offers the class as the type of a property; the prefab classes say
// "object" instead, to be chosen for map objects.
Json valueClass(int id, const std::string& name, Json members) {
    return {{"id", id}, {"name", name}, {"type", "class"}, {"color", "#ffa0a0a4"}, {"useAs", Json::array({"property"})},
            {"members", std::move(members)}};
}

// Takes r, g, b, a from 0 to 1 and writes Tiled's order, alpha first. A component that is absent
// or not a number counts as 1, so three components give an opaque colour: [1, 0.5, 0] becomes
// "#ffff8000", as 0.5 * 255 = 127.5 rounds to 128, hex 80.
std::string colorText(const Json& rgba) {
    auto byte = [&](std::size_t i) {
        const double c = i < rgba.size() && rgba[i].is_number() ? rgba[i].get<double>() : 1.0;
        return static_cast<unsigned>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
    };
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(3), byte(0), byte(1), byte(2));
    return text;
}

// The Tiled member for one field: its type and the prefab's value, or null
// for a field Tiled cannot show.
Json fieldMember(const std::string& name, const FieldInfo& field, const Component& c) {
    // An optional field is offered as the type it wraps: "optional float" becomes "float", 9 being
    // the length of the prefix.
    std::string type = field.typeName;
    if (type.starts_with("optional ")) type = type.substr(9);
    const Json value = field.get(c);
    if (type == "int" || type == "float" || type == "bool" || type == "string") {
        if (value.is_null()) return member(name, type, type == "string" ? Json("") : Json(0));
        return member(name, type, shortFloat(value));
    }
    if (type == "color") return member(name, "color", value.is_array() ? Json(colorText(value)) : Json(""));
    if (type == "vec2" || type == "vec3") {
        Json v = Json::object();
        const char* axes[] = {"x", "y", "z"};
        for (std::size_t i = 0; i < (type == "vec2" ? 2u : 3u); ++i)
            v[axes[i]] = value.is_array() && i < value.size() ? shortFloat(value[i]) : Json(0);
        Json m = member(name, "class", std::move(v));
        // These names must match the value classes makeTiledProject lists, or the member would
        // refer to a class the project does not define.
        m["propertyType"] = type == "vec2" ? "Vector2" : "Vector3";
        return m;
    }
    // References name objects of a map, assets a path: empty keeps the prefab's.
    if (type == "object") return member(name, "object", 0);
    if (type == "file") return member(name, "file", "");
    if (type.starts_with("array of ")) return member(name, "string", "");
    // Null tells prefabMembers to leave the field out.
    return nullptr;
}

// The members of one prefab: every field of its root's components.
Json prefabMembers(const GameObject& root) {
    const TypeRegistry& registry = TypeRegistry::instance();
    // Counted over all components before any member is made, because the first holder of a shared
    // name needs its prefix just as the later ones do.
    std::map<std::string, int> uses;  // how many components have a field of a name
    for (const auto& c : root.components())
        if (const TypeInfo* t = registry.of(*c))
            for (const FieldInfo* f : t->allFields()) ++uses[f->name];
    Json members = Json::array();
    for (const auto& c : root.components()) {
        const TypeInfo* t = registry.of(*c);
        if (!t) continue;
        for (const FieldInfo* f : t->allFields()) {
            const std::string name = uses[f->name] == 1 ? f->name : t->name + "." + f->name;
            Json m = fieldMember(name, *f, *c);
            if (!m.is_null()) members.push_back(std::move(m));
        }
    }
    return members;
}

}  // namespace

TiledProject makeTiledProject(PrefabLibrary& prefabs, Report& report) {
    Json types = Json::array();
    // Class ids stay unique by counting up: the value classes take 1 to 4, prefabs follow from 5.
    int id = 0;
    types.push_back(valueClass(++id, "Vector2", Json::array({member("x", "float", 0), member("y", "float", 0)})));
    types.push_back(valueClass(++id, "Vector3", Json::array({member("x", "float", 0), member("y", "float", 0), member("z", "float", 0)})));
    types.push_back(valueClass(++id, "PrefabRef", Json::array({member("prefab", "string", "")})));
    types.push_back(valueClass(++id, "ObjectRef", Json::array({member("object", "object", 0), member("path", "string", "")})));

    Json objectTypes = Json::array();
    for (const std::string& name : prefabs.allNames()) {
        const GameObject* root = prefabs.get(name, report);
        // A prefab that cannot be had is left out of both lists and uses up no id.
        if (!root) continue;
        Json members = prefabMembers(*root);
        // Tiled 1.8's object types spell the class of a member "propertytype".
        Json properties = members;
        // Only the copy is respelled; `members` keeps "propertyType" for the class pushed below.
        for (Json& p : properties)
            if (p.contains("propertyType")) {
                p["propertytype"] = p["propertyType"];
                p.erase("propertyType");
            }
        objectTypes.push_back({{"name", name}, {"color", "#ffa0a0a4"}, {"properties", std::move(properties)}});
        types.push_back({{"id", ++id}, {"name", name}, {"type", "class"}, {"color", "#ffa0a0a4"},
                         {"useAs", Json::array({"object"})}, {"members", std::move(members)}});
    }
    TiledProject out;
    out.project = {{"automappingRulesFile", ""}, {"commands", Json::array()}, {"extensionsPath", "extensions"},
                   {"folders", Json::array({"assets"})}, {"objectTypesFile", kTiledObjectTypesFile},
                   {"propertyTypes", std::move(types)}};
    out.objectTypes = std::move(objectTypes);
    return out;
}

}  // namespace canopy::scene

#include "engine/scene/tiled_properties.h"

#include <charconv>
#include <map>

#include "engine/core/json.h"

namespace canopy::scene {
namespace {

// Whether a property holds Tiled's empty value for its type: an empty text
// (Tiled writes an unset colour, file or class back as an empty string),
// object 0, or a class with no member set.
bool isEmpty(const TiledProperty& p) {
    if (p.value.is_null()) return true;
    if (p.value.is_string()) return p.value.get<std::string>().empty();
    if (p.type == "object") return p.value.is_number_integer() && p.value.get<long long>() == 0;
    if (p.type == "class") return p.value.is_object() && p.value.empty();
    return false;
}

// Tiled saves only the members of a class value that differ from the class's
// defaults; the others keep what the field holds (members x, y, z of a vector).
Json withMembers(const Json& members, const std::string& typeName, const Json& current) {
    if (!members.is_object() || (typeName != "vec2" && typeName != "vec3") || !current.is_array() || current.size() < 2)
        return members;
    Json merged = {{"x", current[0]}, {"y", current[1]}};
    if (current.size() > 2) merged["z"] = current[2];
    for (auto& [key, value] : members.items()) merged[key] = value;
    return merged;
}

// Where a property's values go, and where problems with them are told.
struct Destination {
    const std::string& mapFolder;
    const Where& where;
    Report& report;
};

// The value one property gives a field of type `typeName` whose value so far
// `current` gives; nothing when the property leaves the field as it is.
std::optional<Json> convert(const TiledProperty& p, const std::string& typeName, const FieldBinder::Current& current,
                            const Destination& to) {
    if (isEmpty(p)) return std::nullopt;
    if (p.type == "string" || p.type.empty()) {
        if (!p.value.is_string()) return p.value;
        const std::string& s = p.value.get_ref<const std::string&>();
        if (typeName == "string" || typeName == "object setting") return s;
        // A text that is JSON gives that value (arrays, numbers in text
        // properties); any other text stays a text for the field to judge.
        if (!p.readAsJson) {
            p.asJson = parseJson(s, p.jsonError);
            p.readAsJson = true;
        }
        if (p.asJson) return *p.asJson;
        const auto first = s.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && (s[first] == '[' || s[first] == '{')) {
            to.report.add(FindingKind::BadFile, to.where.file, to.where.objectId, to.where.objectName,
                          "\"" + p.name + "\": the JSON text is " + p.jsonError);
            return std::nullopt;
        }
        return s;
    }
    if (p.type == "file") {
        if (!p.value.is_string()) return p.value;
        const std::string s = p.value.get<std::string>();
        const auto hash = s.find('#');
        const auto plain = assetPath(to.mapFolder, s.substr(0, hash));
        if (!plain) {
            to.report.add(FindingKind::MissingAsset, to.where.file, to.where.objectId, to.where.objectName,
                          "\"" + p.name + "\": the file \"" + s + "\" is outside the assets folder");
            return std::nullopt;
        }
        return *plain + (hash == std::string::npos ? std::string() : s.substr(hash));
    }
    if (p.type == "class") return withMembers(p.value, typeName, current());
    return p.value;  // int, float, bool, color, object
}

std::string elementType(const std::string& typeName) {
    constexpr std::string_view kArray = "array of ";
    return typeName.starts_with(kArray) ? typeName.substr(kArray.size()) : typeName;
}

}  // namespace

std::vector<TiledProperty> readProperties(const Json& owner, const Where& where, Report& report) {
    std::vector<TiledProperty> out;
    if (!owner.contains("properties")) return out;
    const Json& list = owner["properties"];
    if (!list.is_array()) {
        report.add(FindingKind::BadFile, where.file, where.objectId, where.objectName, "\"properties\" must be an array");
        return out;
    }
    for (const Json& p : list) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value")) {
            report.add(FindingKind::BadFile, where.file, where.objectId, where.objectName,
                       "a property needs a \"name\" and a \"value\": " + shortText(p));
            continue;
        }
        TiledProperty prop;
        prop.name = p["name"].get<std::string>();
        prop.type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "string";
        prop.value = p["value"];
        // "name[3]": one element of an array field.
        if (prop.name.size() > 3 && prop.name.back() == ']') {
            const auto open = prop.name.find_last_of('[');
            int index = -1;
            const char* first = prop.name.data() + open + 1;
            const char* last = prop.name.data() + prop.name.size() - 1;
            if (open != std::string::npos && open > 0) {
                const auto [ptr, ec] = std::from_chars(first, last, index);
                if (ec != std::errc() || ptr != last || index < 0 || index > 4096) {
                    report.add(FindingKind::BadFile, where.file, where.objectId, where.objectName,
                               "\"" + prop.name + "\": an array index must be a whole number from 0 to 4096");
                    continue;
                }
                prop.index = index;
                prop.name.resize(open);
            }
        }
        out.push_back(std::move(prop));
    }
    return out;
}

void queueProperties(const std::vector<TiledProperty>& props, GameObject& root, FieldBinder& binder, const Where& where,
                     const std::string& mapFolder, Report& report) {
    const Destination to{mapFolder, where, report};
    std::map<std::string, std::vector<const TiledProperty*>> arrays;
    std::vector<std::string> arrayOrder;
    for (const TiledProperty& p : props) {
        if (p.index >= 0) {
            auto& elems = arrays[p.name];
            if (elems.empty()) arrayOrder.push_back(p.name);
            if (elems.size() <= static_cast<std::size_t>(p.index)) elems.resize(static_cast<std::size_t>(p.index) + 1, nullptr);
            elems[static_cast<std::size_t>(p.index)] = &p;
            continue;
        }
        if (arrays.contains(p.name)) {
            report.add(FindingKind::BadFile, where.file, where.objectId, where.objectName,
                       "\"" + p.name + "\" is given both whole and by numbered elements");
            continue;
        }
        binder.queue(root, p.name, [&p, &to](const std::string& typeName, const FieldBinder::Current& current) {
            return convert(p, typeName, current, to);
        }, where, &root);
    }
    for (const std::string& name : arrayOrder) {
        const auto& elems = arrays[name];
        binder.queue(root, name, [&elems, &to](const std::string& typeName, const FieldBinder::Current&) {
            // Missing or empty elements are empty (null) elements.
            Json a = Json::array();
            const std::string element = elementType(typeName);
            const FieldBinder::Current none = [] { return Json(); };
            for (const TiledProperty* e : elems) {
                std::optional<Json> v = e ? convert(*e, element, none, to) : std::nullopt;
                a.push_back(v ? std::move(*v) : Json(nullptr));
            }
            return std::optional<Json>(std::move(a));
        }, where, &root);
    }
}

}  // namespace canopy::scene

#include "engine/scene/scene_list.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/physics/physics_world.h"
#include "engine/scene/files.h"

namespace canopy::scene {

const SceneEntry* SceneList::find(const std::string& name) const {
    for (auto& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> SceneList::names() const {
    std::vector<std::string> out;
    for (auto& s : scenes) out.push_back(s.name);
    return out;
}

std::optional<SceneList> SceneList::read(const AssetCache& assets, Report& report) {
    std::optional<Json> doc = readJson(assets, kFile, report);
    if (!doc) return std::nullopt;
    auto bad = [&](const std::string& why) {
        report.add(FindingKind::BadFile, kFile, "", "", why);
    };
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        bad("the scene list needs a \"scenes\" array");
        return std::nullopt;
    }
    SceneList list;
    std::set<std::string> seen;
    for (const Json& s : (*doc)["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty()) {
            bad("each scene needs a \"name\": " + shortText(s));
            continue;
        }
        SceneEntry e;
        e.name = s["name"].get<std::string>();
        if (!seen.insert(e.name).second) bad("the scene \"" + e.name + "\" is listed twice");
        std::string file = e.name + ".tmj";
        if (s.contains("file")) {
            if (s["file"].is_string()) file = s["file"].get<std::string>();
            else bad("the \"file\" of \"" + e.name + "\" must be a text");
        } else {
            // Without a "file", the map is <name>.tmj or <name>.tmx, whichever exists.
            std::error_code ec1, ec2;
            const bool json = std::filesystem::exists(assets.resolve("scenes/" + e.name + ".tmj"), ec1);
            const bool xml = std::filesystem::exists(assets.resolve("scenes/" + e.name + ".tmx"), ec2);
            if (xml && !json) file = e.name + ".tmx";
            if (xml && json) bad("both " + e.name + ".tmj and " + e.name + ".tmx exist; name the map of \"" + e.name + "\" with \"file\"");
        }
        const auto path = assetPath("scenes", file);
        if (!path) {
            bad("the file of \"" + e.name + "\" (" + file + ") is outside the assets folder");
            continue;
        }
        e.file = *path;
        if (s.contains("planned")) {
            if (s["planned"].is_boolean()) e.planned = s["planned"].get<bool>();
            else bad("\"planned\" of \"" + e.name + "\" must be true or false");
        }
        list.scenes.push_back(std::move(e));
    }
    if (doc->contains("layers")) {
        const Json& l = (*doc)["layers"];
        if (!l.is_array() || l.size() > 32) bad("\"layers\" must be an array of at most 32 names");
        else
            for (const Json& n : l) {
                if (n.is_string()) list.layers.push_back(n.get<std::string>());
                else bad("a layer name must be a text");
            }
    }
    if (doc->contains("layerCollisions")) {
        const Json& t = (*doc)["layerCollisions"];
        const auto known = [&](const std::string& name) {
            return name == "Default" || std::find(list.layers.begin(), list.layers.end(), name) != list.layers.end();
        };
        if (!t.is_object()) bad("\"layerCollisions\" must map layer names to the layers they meet");
        else
            for (const auto& [layer, meets] : t.items()) {
                if (!known(layer)) {
                    bad("\"layerCollisions\" names the layer \"" + layer + "\", which \"layers\" does not list");
                    continue;
                }
                if (!meets.is_array()) {
                    bad("\"layerCollisions\" of \"" + layer + "\" must be an array of layer names");
                    continue;
                }
                std::vector<std::string> names;
                for (const Json& n : meets) {
                    if (!n.is_string() || !known(n.get<std::string>()))
                        bad("\"layerCollisions\" of \"" + layer + "\": " + shortText(n) + " is not a layer of \"layers\"");
                    else
                        names.push_back(n.get<std::string>());
                }
                list.layerCollisions.emplace_back(layer, std::move(names));
            }
    }
    return list;
}

std::vector<std::string> SceneList::installLayers(PhysicsWorld& world) const {
    std::vector<std::string> problems = world.layers().setNames(layers);
    LayerTable& table = world.layers();
    for (int a = 0; a < LayerTable::kCount; ++a)
        for (int b = a; b < LayerTable::kCount; ++b) world.setLayerCollision(a, b, true);
    for (const auto& [layer, meets] : layerCollisions) {
        const int a = table.index(layer);
        if (a < 0) continue;  // already a problem of the table's names
        for (int b = 0; b < LayerTable::kCount; ++b) {
            const bool listed = std::any_of(meets.begin(), meets.end(),
                                            [&](const std::string& n) { return table.index(n) == b; });
            if (!listed) world.setLayerCollision(a, b, false);
        }
    }
    return problems;
}

}  // namespace canopy::scene

/*
 * Builds a scene's objects from a Tiled map. load() gets the parsed map from document(), reads the
 * tilesets and walks the layers, creating one object for each tile layer and each placed map
 * object. Field values and parent links are only collected on the way, since they may name objects
 * that come later; load() settles the parents and then lets the binder write the fields. Build
 * carries the state of one load, while the loader keeps parsed documents, grids and object nodes
 * for the next. Problems go to the report, and most skip just the part concerned.
 */
#include "engine/scene/tiled_map.h"

#include <cmath>

#include "engine/scene/files.h"
#include "engine/scene/tile_data.h"
#include "engine/scene/tiled_properties.h"
#include "engine/scene/tiled_xml.h"

namespace canopy::scene {

// The state shared by the steps of one load() call. load() must set the tile size, ppu and
// heightPx before anything uses world(), and readTilesets() must fill the tilesets before the
// first tile layer.
struct TiledLoader::Build {
    Build(Engine& e, PrefabLibrary& p, Scene& s, std::string f, Report& r)
        : file(std::move(f)), folder(folderOf(file)), report(r), target(s), binder(e, p, r) {}
    // `folder` is computed from `file`, and members are initialised in the order they are
    // declared, so `file` has to stay first.
    std::string file, folder;
    Report& report;
    Scene& target;
    // Collects field values during the walk; nothing is written to a component until load() calls
    // apply().
    FieldBinder binder;
    double tileW = 16, tileH = 16, ppu = 16, heightPx = 0;
    std::vector<Tilemap::TilesetRef> tilesets;
    std::uint32_t gidLimit = 1;  // one past the highest gid a tileset covers
    // Keyed by Tiled's object id. Parent links and the binder's object references are both looked
    // up here.
    std::map<int, Handle<GameObject>> byId;
    struct Parenting {
        Handle<GameObject> child;
        Json parentId;
        Where where;
    };
    std::vector<Parenting> parents;  // objects placed under other objects
    // Counts tile layers in the order they are met, groups included, so a later layer gets a
    // higher sorting order.
    int drawOrder = 0;

    void add(FindingKind k, std::string id, std::string name, std::string msg) {
        report.add(k, file, std::move(id), std::move(name), std::move(msg));
    }
    // Tiled pixels (y down, from the map's top) to world units (y up, from its
    // bottom), snapped to a thousandth of a unit: TMX keeps only six
    // significant digits of a position, and a map saved as TMX and back must
    // place every object where it stood.
    static float snap(double units) { return static_cast<float>(std::round(units * 1000.0) / 1000.0); }
    // With ppu 16 and a map 160 pixels high, pixel (24, 40) becomes (1.5, 7.5): 24 / 16 across and
    // (160 - 40) / 16 up.
    Vec2 world(double px, double py) const { return {snap(px / ppu), snap((heightPx - py) / ppu)}; }
};

namespace {

// A value of the wrong type counts as missing, so a required value is given a fallback that fails
// the caller's check.
double number(const Json& j, const char* key, double fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<double>() : fallback;
}

std::string text(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

}  // namespace

// Returns the parsed file, reusing the last parse while size and write time are unchanged. The
// caller holds the shared pointer for as long as it uses nodes of the document.
std::shared_ptr<const Json> TiledLoader::document(const std::string& file, Report& report) {
    namespace fs = std::filesystem;
    const fs::path path = engine_.assets.resolve(file);
    std::error_code ec1, ec2;
    // Both stamps are taken before the file is read: if it changes during the read, the stored
    // stamp is already old and the next call parses again.
    const std::uintmax_t size = fs::file_size(path, ec1);
    const fs::file_time_type time = fs::last_write_time(path, ec2);
    auto it = documents_.find(file);
    if (!ec1 && !ec2 && it != documents_.end() && it->second.size == size && it->second.time == time) return it->second.doc;
    // Both caches are keyed by the addresses of JSON nodes. Parsing anew can free an old document
    // and reuse its addresses, so entries kept here could answer for the wrong layer or object.
    grids_.clear();
    objects_.clear();
    std::optional<Json> doc = readTiledFile(engine_.assets, file, report);
    if (!doc) {
        documents_.erase(file);
        return nullptr;
    }
    auto shared = std::make_shared<const Json>(std::move(*doc));
    // Without both stamps a later change could not be noticed, so the document is then not stored
    // and the next call reads it again.
    if (!ec1 && !ec2) documents_[file] = Cached{size, time, shared};
    return shared;
}

// Adds the map's objects to `target`. `placed` is filled only when the load runs to its end; an
// early return or unexpected content leaves it as it was.
void TiledLoader::load(const std::string& file, Scene& target, Report& report,
                       std::map<int, Handle<GameObject>>* placed) {
    const std::shared_ptr<const Json> doc = document(file, report);
    if (!doc) return;
    const Json& map = *doc;
    Build b(engine_, prefabs_, target, file, report);
    if (!map.is_object() || text(map, "type") != "map") {
        b.add(FindingKind::BadFile, "", "", "not a Tiled map (no \"type\": \"map\")");
        return;
    }
    if (const std::string o = text(map, "orientation"); o != "orthogonal")
        b.add(FindingKind::BadFile, "", "", "the map is \"" + o + "\"; only orthogonal maps are read");
    // The fallbacks 0 and -1 make missing values fail the check below. A height of 0 passes.
    b.tileW = number(map, "tilewidth", 0);
    b.tileH = number(map, "tileheight", 0);
    const double height = number(map, "height", -1);
    if (b.tileW < 1 || b.tileH < 1 || b.tileW > 4096 || b.tileH > 4096 || height < 0) {
        b.add(FindingKind::BadFile, "", "", "the map needs a tile width, tile height and height");
        return;
    }
    // One tile width is one world unit. Heights are divided by the same number, so 16x8 tiles are
    // 1 unit wide and 0.5 high.
    b.ppu = b.tileW;
    b.heightPx = height * b.tileH;
    // Stays in force until load() returns, so it spans the creation of objects, the parenting and
    // the binding.
    Scene::BuildScope scope(target);
    try {
        // Has to come before the layers, which check their ids against gidLimit and copy the
        // tileset list.
        readTilesets(map, b);
        if (map.contains("layers") && map["layers"].is_array()) layers(map["layers"], b, 0, 0, true);
        else b.add(FindingKind::BadFile, "", "", "the map has no \"layers\"");
        // Waits until all layers are read, because a child may stand in the map before its parent.
        for (auto& p : b.parents) adopt(p.child.get(), p.parentId, p.where, b);
        // Runs last, when each placed object can be found by id and has its parent. An id that was
        // not placed gives null.
        b.binder.apply([&b](int id) -> GameObject* {
            auto it = b.byId.find(id);
            return it == b.byId.end() ? nullptr : it->second.get();
        });
        if (placed) *placed = b.byId;
    } catch (const Json::exception& e) {
        // A part of the map of an unexpected shape that a check above let through.
        b.add(FindingKind::BadFile, "", "", std::string("unexpected content (") + e.what() + ")");
    }
}

// Parses a tileset held as JSON and keeps it under `key`, so later requests with that key share
// one Tileset. Returns null after adding a finding; failures are not kept, so the next request
// tries and reports again.
std::shared_ptr<const Tileset> TiledLoader::tilesetFrom(const Json& t, const std::string& folder, const std::string& key, Build& b) {
    if (auto it = embedded_.find(key); it != embedded_.end()) return it->second;
    // The image path is written relative to the file holding the tileset;
    // make it relative to the assets folder.
    Json copy = t;
    const auto image = assetPath(folder, text(t, "image"));
    if (!image) {
        b.add(FindingKind::MissingAsset, "", "", "the tileset \"" + text(t, "name") + "\" has no image inside the assets folder");
        return nullptr;
    }
    // The document is const and shared between loads, so the changed image path goes into a copy.
    copy["image"] = *image;
    try {
        auto ts = parseTileset(copy.dump(), key, "");
        ts->path = key;
        return embedded_[key] = ts;
    } catch (const AssetError& e) {
        b.add(FindingKind::BadFile, "", "", std::string("tileset: ") + e.what());
        return nullptr;
    }
}

// Looks under the same key that tilesetFrom() stores, the asset path, so maps using one XML
// tileset read and parse it once.
std::shared_ptr<const Tileset> TiledLoader::externalXmlTileset(const std::string& path, Build& b) {
    if (auto it = embedded_.find(path); it != embedded_.end()) return it->second;
    std::optional<Json> doc = readTiledFile(engine_.assets, path, b.report);
    if (!doc) return nullptr;
    if (text(*doc, "type") != "tileset") {
        b.add(FindingKind::BadFile, "", "", "the tileset " + path + " is not a Tiled tileset");
        return nullptr;
    }
    return tilesetFrom(*doc, folderOf(path), path, b);
}

void TiledLoader::readTilesets(const Json& map, Build& b) {
    if (!map.contains("tilesets")) return;
    if (!map["tilesets"].is_array()) {
        b.add(FindingKind::BadFile, "", "", "\"tilesets\" must be an array");
        return;
    }
    for (const Json& t : map["tilesets"]) {
        // An entry that is not an object gets 0 and so fails the same range check as a missing
        // first gid.
        const double firstGid = t.is_object() ? number(t, "firstgid", 0) : 0;
        // Cell ids are masked with kGidMask before they are compared, so no cell could reach a
        // tileset that starts above it. The bound also comes before the conversion to int.
        if (firstGid < 1 || firstGid > Tilemap::kGidMask) {
            b.add(FindingKind::BadFile, "", "", "a tileset needs a \"firstgid\" of at least 1");
            continue;
        }
        Tilemap::TilesetRef ref;
        ref.firstGid = static_cast<int>(firstGid);
        const std::string source = text(t, "source");
        if (!source.empty()) {
            const auto path = assetPath(b.folder, source);
            if (!path) {
                b.add(FindingKind::MissingAsset, "", "", "the tileset \"" + source + "\" is outside the assets folder");
                continue;
            }
            if (isTiledXml(*path)) {
                ref.tileset = externalXmlTileset(*path, b);
                if (!ref.tileset) continue;
            } else if (!path->ends_with(".tsj") && !path->ends_with(".json")) {
                b.add(FindingKind::BadFile, "", "", "the tileset " + *path + " must be saved as .tsj or .tsx");
                continue;
            } else {
                try {
                    ref.tileset = engine_.assets.get<Tileset>(*path);
                } catch (const AssetError& e) {
                    b.add(FindingKind::MissingAsset, "", "", std::string("tileset: ") + e.what());
                    continue;
                }
            }
        } else {
            // An embedded tileset has no path of its own; the map's file and the first gid tell it
            // apart, as in "<map file>#1".
            const std::string key = b.file + "#" + std::to_string(ref.firstGid);
            ref.tileset = tilesetFrom(t, b.folder, key, b);
            if (!ref.tileset) continue;
        }
        // Taking the maximum makes the order of entries irrelevant: 100 tiles from gid 1 give a
        // limit of 101, and 50 more from 101 raise it to 151. A skipped tileset does not raise it.
        b.gidLimit = std::max(b.gidLimit, static_cast<std::uint32_t>(ref.firstGid + ref.tileset->tileCount));
        b.tilesets.push_back(std::move(ref));
    }
    // Each tile layer copies this list, so its order must be settled before layers() runs.
    std::sort(b.tilesets.begin(), b.tilesets.end(), [](auto& x, auto& y) { return x.firstGid < y.firstGid; });
}

// Offsets add up through nested groups, and a hidden group hides all it contains: a layer at
// offset 4 in a group at offset 8 is placed at 12. Both are passed down by value, so siblings do
// not affect each other.
void TiledLoader::layers(const Json& list, Build& b, double offsetX, double offsetY, bool visible) {
    for (const Json& layer : list) {
        if (!layer.is_object()) {
            b.add(FindingKind::BadFile, "", "", "a layer must be a JSON object");
            continue;
        }
        const double ox = offsetX + number(layer, "offsetx", 0), oy = offsetY + number(layer, "offsety", 0);
        const bool shown = visible && !(layer.contains("visible") && layer["visible"].is_boolean() && !layer["visible"].get<bool>());
        const std::string type = text(layer, "type");
        if (type == "tilelayer") tileLayer(layer, b, ox, oy, shown);
        else if (type == "objectgroup") objectLayer(layer, b, ox, oy, shown);
        else if (type == "group" && layer.contains("layers") && layer["layers"].is_array()) layers(layer["layers"], b, ox, oy, shown);
        else if (type == "imagelayer") b.report.warn(b.file + ": the image layer \"" + text(layer, "name") + "\" is not used by the game");
        else b.add(FindingKind::BadFile, "layer " + shortText(layer.value("id", Json())), text(layer, "name"), "unknown layer type \"" + type + "\"");
    }
}

// Creates one object with a Tilemap and, where this build has the classes, a renderer, a collider
// and the named behaviours. Unreadable cells end the layer before any object is made.
void TiledLoader::tileLayer(const Json& layer, Build& b, double offsetX, double offsetY, bool visible) {
    const std::string name = text(layer, "name");
    const std::string id = "layer " + shortText(layer.value("id", Json()));
    const Where where{b.file, id, name};
    TileGrid grid;
    std::string why;
    // The grid is copied out of the cache because its cells are moved into the Tilemap below; the
    // cached one must stay whole for the next load.
    if (auto known = grids_.find(&layer); known != grids_.end()) {
        grid = known->second;
    } else {
        if (!readTileGrid(layer, grid, why)) return b.add(FindingKind::BadFile, id, name, why);
        grids_[&layer] = grid;
    }
    const int left = grid.left, top = grid.top, width = grid.width, height = grid.height;
    std::vector<std::uint32_t>& cells = grid.cells;
    // The mask removes the flag bits before the comparison. Empty cells are 0 and pass even
    // without tilesets, since gidLimit starts at 1. One finding per layer is enough, and the layer
    // is still built.
    for (std::uint32_t g : cells)
        if ((g & Tilemap::kGidMask) >= b.gidLimit) {
            b.add(FindingKind::MissingAsset, id, name, "tile id " + std::to_string(g & Tilemap::kGidMask) + " is in none of the map's tilesets");
            break;
        }

    GameObject& obj = b.target.createObject(name.empty() ? "Tiles" : name);
    // The object stands at the top-left corner of the grid, not of the map. An infinite map whose
    // chunks begin at column -16 puts it at x -16 when the layer has no offset.
    const Vec2 origin = b.world(left * b.tileW + offsetX, top * b.tileH + offsetY);
    obj.transform.setLocalPosition({origin, 0});
    if (!visible) obj.setActive(false);
    auto& map = obj.addComponent<Tilemap>();
    map.width = width;
    map.height = height;
    map.cellWidth = static_cast<float>(b.tileW / b.ppu);
    map.cellHeight = static_cast<float>(b.tileH / b.ppu);
    map.setCells(std::move(cells));
    map.tilesets = b.tilesets;
    // Taken even if the renderer class is missing, so the order of the other layers does not
    // depend on it.
    const int order = b.drawOrder++;

    // Components are found by name at run time, so this code needs no header of the modules that
    // define them. A class that is absent or cannot be created becomes a finding and null, and the
    // rest of the layer goes on.
    auto addByName = [&](const char* cls, const char* module) -> Component* {
        const TypeInfo* t = TypeRegistry::instance().find(cls);
        if (!t || !t->create) {
            b.add(FindingKind::UnknownClass, id, name, std::string("no component class ") + cls + " in this build (" + module + ")");
            return nullptr;
        }
        return &obj.attach(t->create());
    };
    if (Component* r = addByName("TilemapRenderer", "the drawing module")) {
        const TypeInfo* t = TypeRegistry::instance().of(*r);
        // Queued ahead of the layer's own properties, which follow at the end of this method.
        if (const FieldInfo* f = t->field("sortingOrder")) b.binder.queueField(*r, *f, order, where, &obj);
        const double opacity = number(layer, "opacity", 1);
        const std::string tint = text(layer, "tintcolor");
        // With full opacity and no tint nothing is queued, and the renderer keeps its own colour.
        // Opacity 0.5 alone queues white with alpha 0.5; an unreadable tint is reported, and white
        // with the opacity is still queued.
        if (const FieldInfo* f = t->field("color"); f && (opacity != 1 || !tint.empty())) {
            Color c = Color::white();
            if (!tint.empty()) {
                try {
                    c = detail::colorFromJson(tint);
                } catch (const FieldError&) {
                    b.add(FindingKind::WrongType, id, name, "the tint colour \"" + tint + "\" is not a colour");
                }
            }
            c.a *= static_cast<float>(opacity);
            b.binder.queueField(*r, *f, detail::colorToJson(c), where, &obj);
        }
    }
    std::vector<TiledProperty> props = readProperties(layer, where, b.report);
    // Properties that configure the layer are used up in the loop below; the others gather here
    // and are queued as component fields.
    std::vector<TiledProperty> rest;
    bool collider = false;
    std::string behaviours;
    for (TiledProperty& p : props) {
        // Only a property without an index can be a layer setting, even if its name matches one
        // below.
        if (p.index >= 0) rest.push_back(std::move(p));
        else if (p.name == "collider") {
            if (p.value.is_boolean()) collider = p.value.get<bool>();
            else b.add(FindingKind::WrongType, id, name, "\"collider\" must be a bool property");
        } else if (p.name == "physicsLayer") {
            if (p.value == "") continue;  // empty: the default layer stays
            if (!setLayer(obj, p.value)) b.add(FindingKind::WrongType, id, name, "\"physicsLayer\" " + shortText(p.value) + " names no physics layer of the scene list");
        } else if (p.name == "isTrigger") {
            // The short name is spelled out as class and field, so it reaches the collider like
            // any other field property.
            p.name = "TilemapCollider.isTrigger";
            rest.push_back(std::move(p));
        } else if (p.name == "behaviours") {
            if (p.value.is_string()) behaviours = p.value.get<std::string>();
            else b.add(FindingKind::WrongType, id, name, "\"behaviours\" must be a string property (class names, comma-separated)");
        } else {
            rest.push_back(std::move(p));
        }
    }
    // Waits until the loop has seen every property, since they may come in any order. The collider
    // must also exist before queueProperties() sets its fields.
    if (collider) addByName("TilemapCollider", "the physics module");
    // Behaviours of the layer itself (a floor to drop through, a wall that
    // fades), after its collider so they find it; their fields are set below.
    for (std::size_t at = 0; at < behaviours.size();) {
        // "Fader, Drop" gives "Fader" and then " Drop", trimmed to "Drop". Empty or blank pieces,
        // as in "A,,B", are skipped.
        std::size_t end = behaviours.find(',', at);
        if (end == std::string::npos) end = behaviours.size();
        std::string cls = behaviours.substr(at, end - at);
        cls.erase(0, cls.find_first_not_of(" \t"));
        cls.erase(cls.find_last_not_of(" \t") + 1);
        if (!cls.empty()) addByName(cls.c_str(), "the game");
        at = end + 1;
    }
    queueProperties(rest, obj, b.binder, where, b.folder, b.report);
}

void TiledLoader::objectLayer(const Json& layer, Build& b, double offsetX, double offsetY, bool visible) {
    if (!layer.contains("objects") || !layer["objects"].is_array()) return;
    for (const Json& o : layer["objects"]) placeObject(o, b, offsetX, offsetY, visible);
}

// Reads what an object's JSON says apart from any one load: no layer offset, scene or prefab
// enters here, so the result can serve each load of the same document. Entries last until
// document() parses a file again.
const TiledLoader::ObjectNode& TiledLoader::objectNode(const Json& o) {
    if (auto it = objects_.find(&o); it != objects_.end()) return it->second;
    ObjectNode n;
    // `contains` is false on a value that is not an object, so such an entry ends up without an id
    // and placeObject() rejects it.
    n.hasId = o.is_object() && o.contains("id") && o["id"].is_number_integer();
    if (n.hasId) n.id = o["id"].get<int>();
    n.name = text(o, "name");
    // Tiled 1.9 and later write "class", 1.8 writes "type".
    n.prefab = text(o, "class");
    if (n.prefab.empty()) n.prefab = text(o, "type");
    n.fromTemplate = o.contains("template");
    n.x = number(o, "x", 0);
    n.y = number(o, "y", 0);
    n.width = number(o, "width", 0);
    n.height = number(o, "height", 0);
    n.rotation = number(o, "rotation", 0);
    auto flag = [&o](const char* key) { return o.contains(key) && o[key].is_boolean() && o[key].get<bool>(); };
    n.point = flag("point");
    n.ellipse = flag("ellipse");
    n.hidden = o.contains("visible") && o["visible"].is_boolean() && !o["visible"].get<bool>();
    n.tile = o.contains("gid");
    // Findings made here would lack the object's place and would appear only on the first load.
    // They go into a local report that just decides whether the properties may be kept; if not,
    // placeObject() reads them again on each load and reports them properly.
    Report problems;
    n.properties = readProperties(o, Where{}, problems);
    n.propertiesKept = problems.ok();
    if (n.propertiesKept) {
        // "parent" is no component field, so it is taken out before the rest can reach
        // queueProperties().
        std::erase_if(n.properties, [&n](const TiledProperty& p) {
            if (p.name != "parent" || p.index >= 0) return false;
            n.parents.push_back(p.value);
            return true;
        });
    } else {
        n.properties.clear();
    }
    return objects_.emplace(&o, std::move(n)).first->second;
}

// Places one map object, as an instance of its prefab or as a plain object when it names none. A
// missing id, a template or an unknown prefab adds a finding and places nothing.
void TiledLoader::placeObject(const Json& o, Build& b, double offsetX, double offsetY, bool visible) {
    const ObjectNode& n = objectNode(o);
    if (!n.hasId) {
        b.add(FindingKind::BadFile, "", "", "an object needs an \"id\"");
        return;
    }
    const int idNumber = n.id;
    const std::string id = std::to_string(idNumber);
    const std::string& name = n.name;
    const std::string& prefab = n.prefab;
    if (n.fromTemplate) {
        b.add(FindingKind::BadFile, id, name, "object templates (.tx) are not read; detach the template in Tiled");
        return;
    }
    // Where Tiled's own origin of the object is, and where its middle is.
    const double x = n.x + offsetX, y = n.y + offsetY;
    const double w = n.width, h = n.height;
    const double angle = n.rotation;
    double dx = 0, dy = 0;
    // A point is its own middle. A 32x16 rectangle at (64, 32) has its middle at (80, 40), while a
    // tile object of that size there has it at (80, 24).
    const bool point = n.point;
    if (!point) {
        dx = w / 2;
        dy = n.tile ? -h / 2 : h / 2;  // tile objects hang above their origin
    }
    // Tiled turns an object about its origin, so the step to the middle turns as well. At 90
    // degrees the rectangle's step (16, 8) becomes (-8, 16), and its middle lies at (56, 48).
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const double cx = x + dx * std::cos(rad) - dy * std::sin(rad), cy = y + dx * std::sin(rad) + dy * std::cos(rad);
    const Vec2 at = b.world(cx, cy);

    GameObject* obj = nullptr;
    if (prefab.empty()) {
        obj = &b.target.createObject(name.empty() ? "Object " + id : name);
        obj->transform.setPosition({at, 0});
        // Tiled's angles run clockwise with y down; the world has y up, so the sign changes.
        obj->transform.setEulerAngles({0, 0, static_cast<float>(-angle)});
    } else {
        std::string why;
        GameObject* tpl = prefabs_.get(prefab, b.report, &why);
        if (!tpl) {
            b.add(FindingKind::UnknownPrefab, id, name, why.empty() ? "the prefab \"" + prefab + "\" could not be built" : why);
            return;
        }
        // The map decides x, y and a turn about z; the template keeps its depth and its own
        // rotation. A template turned by 10 and drawn at 30 ends at -20.
        const Vec3 e = tpl->transform.localEulerAngles();
        obj = &b.target.instantiate(*tpl, {at, tpl->transform.position().z}, {e.x, e.y, e.z - static_cast<float>(angle)});
        if (!name.empty()) obj->name = name;
    }
    if (!visible || n.hidden) obj->setActive(false);
    // The earlier object stays in the scene, but the line below replaces its entry, so parents and
    // references with this id find the later one.
    if (b.byId.contains(idNumber)) b.add(FindingKind::BadFile, id, name, "two objects have the id " + id);
    b.byId[idNumber] = Handle<GameObject>(obj);
    // Uses the object's final name, so findings about an unnamed object still show the name it got
    // from its prefab or its id.
    const Where where{b.file, id, obj->name};
    // A rectangle drawn in the editor sizes the placed prefab's box collider
    // (a pit or a trigger zone as large as drawn); a property may still set it.
    if (!prefab.empty() && !point && !n.ellipse && !n.tile && w > 0 && h > 0) {
        for (auto& c : obj->components()) {
            const TypeInfo* type = TypeRegistry::instance().of(*c);
            if (!type || type->name != "BoxCollider") continue;
            // A rectangle of 48x32 pixels at ppu 16 queues the size [3, 2]. Only the first box
            // collider is sized.
            if (const FieldInfo* size = type->field("size"))
                b.binder.queueField(*c, *size, Json::array({Build::snap(w / b.ppu), Build::snap(h / b.ppu)}), where, obj);
            break;
        }
    }
    // The kept properties had no findings, so they are queued straight from the cache. They must
    // not be moved from, as the next load uses them again.
    if (n.propertiesKept) {
        for (const Json& parent : n.parents) b.parents.push_back({Handle<GameObject>(obj), parent, where});
        queueProperties(n.properties, *obj, b.binder, where, b.folder, b.report);
        return;
    }
    std::vector<TiledProperty> props = readProperties(o, where, b.report);
    // Has to pick out the same properties as the filter in objectNode(), or "parent" would act
    // differently once an object has a faulty property.
    std::erase_if(props, [&](const TiledProperty& p) {
        if (p.name != "parent" || p.index >= 0) return false;
        b.parents.push_back({Handle<GameObject>(obj), p.value, where});
        return true;
    });
    queueProperties(props, *obj, b.binder, where, b.folder, b.report);
}

// Puts a placed object under the one its "parent" property names. It needs a complete byId, so
// load() calls it after the last layer. On a finding the child stays where it is.
void TiledLoader::adopt(GameObject* child, const Json& parentId, const Where& where, Build& b) {
    if (!child) return;
    auto bad = [&](FindingKind k, const std::string& why) { b.report.add(k, where.file, where.objectId, where.objectName, "\"parent\": " + why); };
    if (!parentId.is_number_integer()) return bad(FindingKind::WrongType, "must be an object property");
    // Tiled writes 0 for an object property that points to nothing, so this means no parent and is
    // no error.
    if (parentId.get<long long>() == 0) return;
    auto it = b.byId.find(parentId.get<int>());
    GameObject* parent = it == b.byId.end() ? nullptr : it->second.get();
    if (!parent) return bad(FindingKind::DanglingReference, "no object with id " + parentId.dump() + " in this scene");
    // Walks up from the new parent. If 5 already sits under 7, putting 7 under 5 meets 7 on the
    // way and is refused; an object named as its own parent is caught at the first step. Refusing
    // each loop here is also what lets this walk end for later objects.
    for (GameObject* up = parent; up; up = up->parent())
        if (up == child) return bad(FindingKind::DanglingReference, "the objects would be each other's parents");
    child->transform.setParent(&parent->transform, true);
}

}  // namespace canopy::scene

#pragma once
// Scenes as Tiled maps, as Tiled 1.8 and later save them: JSON (.tmj) or
// TMX (XML, read into the same shape by tiled_xml.h).
//
// - Units: one tile of the map's tile width is one world unit (16 px tiles:
//   16 px per unit). The world's origin is the map's lower-left corner and y
//   points up; Tiled's y points down. Tiled's rotation is clockwise, ours
//   counter-clockwise.
// - Tile layers become objects named after the layer, with a Tilemap (all
//   the map's tilesets, embedded or external .tsj/.tsx), a TilemapRenderer
//   (sortingOrder = the layer's place in the map, color = tint and opacity)
//   and, when the layer's property "collider" is true, a TilemapCollider.
//   Layer properties: "physicsLayer" (a layer name of the scene list),
//   "isTrigger" (TilemapCollider.isTrigger), "tag", and any field address.
//   A hidden layer gives an inactive object.
// - Object layers place prefabs: the object's class (type in Tiled 1.8)
//   names the prefab ("Player" -> prefabs/Player.prefab.json); an object
//   without one is an empty object. The Tiled name, if any, names the copy.
//   A point object is placed at its point; a rectangle, ellipse or tile
//   object at its middle. Hidden objects, or objects of hidden layers, are
//   inactive. Custom properties set fields (see tiled_properties.h); the
//   object property "parent" places the object under another one (keeping
//   where it stands), as Tiled itself has no hierarchy.
// - Group layers are flattened, adding their offsets; image layers are not used.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/scene/prefab.h"
#include "engine/scene/report.h"
#include "engine/scene/tile_data.h"
#include "engine/scene/tiled_properties.h"
#include "engine/tiles/tilemap.h"

namespace canopy::scene {

class TiledLoader {
public:
    TiledLoader(Engine& engine, PrefabLibrary& prefabs) : engine_(engine), prefabs_(prefabs) {}

    // Builds the map `file` (relative to the assets folder) into `target`.
    // Objects are made inside a BuildScope and all fields set before it
    // closes, so they wake together with their references in place.
    // `placed`, if given, receives each placed object under its Tiled id.
    void load(const std::string& file, Scene& target, Report& report,
              std::map<int, Handle<GameObject>>* placed = nullptr);

private:
    struct Build;
    void readTilesets(const Json& map, Build& b);
    // A tileset given whole (embedded in a map, or a .tsx read as JSON),
    // built once per run under `key`; `folder` is where its image path starts.
    std::shared_ptr<const Tileset> tilesetFrom(const Json& tileset, const std::string& folder, const std::string& key, Build& b);
    std::shared_ptr<const Tileset> externalXmlTileset(const std::string& path, Build& b);
    void layers(const Json& list, Build& b, double offsetX, double offsetY, bool visible);
    void tileLayer(const Json& layer, Build& b, double offsetX, double offsetY, bool visible);
    void objectLayer(const Json& layer, Build& b, double offsetX, double offsetY, bool visible);
    void placeObject(const Json& obj, Build& b, double offsetX, double offsetY, bool visible);
    void adopt(GameObject* child, const Json& parentId, const Where& where, Build& b);

    // A map read before and unchanged on disk since (same size and time) is
    // not parsed again: loading a level a second time is then cheap.
    std::shared_ptr<const Json> document(const std::string& file, Report& report);
    struct Cached {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        std::shared_ptr<const Json> doc;
    };

    Engine& engine_;
    PrefabLibrary& prefabs_;
    std::map<std::string, std::shared_ptr<const Tileset>> embedded_;  // "file#firstgid", or a .tsx file's path
    std::map<std::string, Cached> documents_;
    // What an object of a document says, read once per version of the file:
    // a level loaded again reads no keys and no properties of its objects.
    struct ObjectNode {
        bool hasId = false;
        int id = 0;
        std::string name, prefab;
        bool fromTemplate = false, point = false, tile = false, hidden = false, ellipse = false;
        double x = 0, y = 0, width = 0, height = 0, rotation = 0;
        // Its properties but "parent", and the values of that. Where reading
        // them finds a problem they are read again at each load instead, so
        // that the findings name the object as placed.
        bool propertiesKept = false;
        std::vector<TiledProperty> properties;
        std::vector<Json> parents;
    };
    const ObjectNode& objectNode(const Json& o);

    // Tile layers and objects of those documents read before, by their node;
    // emptied whenever a document is read anew, so no stale node can match.
    std::map<const Json*, TileGrid> grids_;
    std::map<const Json*, ObjectNode> objects_;
};

}  // namespace canopy::scene

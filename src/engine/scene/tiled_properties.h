#pragma once
// Custom properties of Tiled objects and layers as designer values.
//
// Tiled types map to fields as follows: int, float, bool and string as they
// are; color ("#AARRGGBB"); file (written by Tiled relative to the map; read
// relative to the assets folder, a "#frame" suffix kept); object (a Tiled
// object id); class (its members as a JSON object, so a class with members x
// and y fits a vector field; members Tiled left out keep the field's value).
// An empty value of any type (empty text, object 0, a class with no member)
// leaves the field as the prefab has it.
// A string property for a field that is not text is read as JSON when it
// parses ("[1, 2]", "{\"prefab\": \"Coin\"}", "3"), else as a plain text
// ("Child/Path", "#ff0000", "prefabs/Coin.prefab.json").
//
// Arrays: Tiled has none, so an array field takes either one string property
// holding a JSON array ("loots" = "[{\"prefab\": \"Coin\"}, {\"prefab\": \"HP\"}]")
// or numbered properties of any type ("levelUnlocked[1]", "levelUnlocked[2]"
// as object properties; missing numbers and empty values are empty elements).
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/files.h"

namespace canopy::scene {

struct TiledProperty {
    std::string name;   // without an array index
    int index = -1;     // the number in "name[3]", or -1
    std::string type;   // Tiled's type name
    Json value;
    // A text value read as JSON (for a field that is not text), kept from
    // the first time: a map's properties are read once per version of its
    // file, and every load of it after that takes the value from here.
    mutable bool readAsJson = false;
    mutable std::optional<Json> asJson;  // nothing: the text is not JSON
    mutable std::string jsonError;       // why not
};

// Reads a Tiled "properties" array; malformed entries become findings.
std::vector<TiledProperty> readProperties(const Json& owner, const Where& where, Report& report);

// Queues every property (numbered ones gathered into one array) on `root`
// through `binder`. `mapFolder` is the map's folder, for file properties.
void queueProperties(const std::vector<TiledProperty>& props, GameObject& root, FieldBinder& binder, const Where& where,
                     const std::string& mapFolder, Report& report);

}  // namespace canopy::scene

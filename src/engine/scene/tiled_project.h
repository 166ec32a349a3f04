#pragma once
// The Tiled project that knows our prefabs (canopy.tiled-project), made from
// the reflection table and the prefab files, so that Tiled offers each
// prefab's fields with their types and defaults.
//
// - Value classes the loader reads from class properties: Vector2 (x, y),
//   Vector3 (x, y, z), PrefabRef (prefab) and ObjectRef (object, path).
// - One class per prefab (its name, "enemies/Snake" for a prefab in a
//   folder), used for objects: a member per field of the prefab's root
//   components, named as a property sets it ("speed", or "Enemy.speed" when
//   two components have a field of that name), with the prefab's value as
//   default. Fields are typed int, float, bool, string, color, Vector2 and
//   Vector3 (classes), object (references) and file (assets); arrays are a
//   string holding JSON. References and files default to empty, which keeps
//   the prefab's own value.
// - Tiled 1.8 picks the members of an object's type from a separate object
//   types file: the same classes are written as canopy.objecttypes.json
//   beside the project, which names it. Tiled 1.9 and later use the classes.
#include <string>

#include "engine/scene/files.h"
#include "engine/scene/prefab.h"
#include "engine/scene/report.h"

namespace canopy::scene {

struct TiledProject {
    Json project;      // the .tiled-project document
    Json objectTypes;  // the object types file for Tiled 1.8
};

// Builds every prefab (findings go to `report`) and describes them.
TiledProject makeTiledProject(PrefabLibrary& prefabs, Report& report);

// The object types file's name, beside the project file.
inline constexpr const char* kTiledObjectTypesFile = "canopy.objecttypes.json";

}  // namespace canopy::scene

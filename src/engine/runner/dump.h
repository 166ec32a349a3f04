#pragma once
// JSON snapshots of the scene for the runner's --dump and --trace.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace canopy {

class Engine;
class GameObject;

// {"frame", "time", "scene", "buildIndex", "objects": [...]}: every live object
// with name, path, tag, layer, active flags, transform and each component's
// class, enabled flag and reflected fields.
nlohmann::json dumpScene(const Engine& engine);
nlohmann::json dumpObject(const GameObject& object);
// One trace line: frame, time, object count and the watched objects' positions.
nlohmann::json traceLine(const Engine& engine, const std::vector<std::string>& watch);

}  // namespace canopy

#pragma once
// A designer's map of a level: the whole scene loaded now, every tile layer
// in view, drawn at the art's resolution into one PNG, without the screen's
// widgets (HUD, panels, fades).
#include <string>

namespace canopy {

class Engine;

// False with `error` set when the scene has nothing to frame, has no camera,
// is too large for one picture, or the file cannot be written.
bool writeOverview(Engine& engine, const std::string& pngFile, std::string& error);

}  // namespace canopy

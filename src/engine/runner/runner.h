#pragma once
// The game binary's main loop, shared by the windowed game and the headless
// runner.
#include <functional>
#include <string>
#include <vector>

namespace canopy {

class Engine;
struct RunOptions;

struct GameHooks {
    // Called once the engine exists: register scenes, modules, assets.
    std::function<void(Engine&, const RunOptions&)> setup;
    // --check: checks every scene and prefab, returns the exit code.
    std::function<int(Engine&)> check;
    // --tiled-types FILE: writes the Tiled project, returns the exit code.
    std::function<int(Engine&, const std::string& file)> tiledTypes;
    // The title of the game's window.
    std::string windowTitle;
};

// Runs the game with the command line `args` (without the program name);
// returns the process exit code: 0 fine, 1 a failed check or run, 2 bad usage.
int runGame(const std::vector<std::string>& args, const GameHooks& hooks);

// Where assets live when not given on the command line (the places looked
// at are in assets_folder.h; empty when none is there). The data folder's
// default is the platform module's defaultDataFolder().
std::string defaultAssetsDir();

}  // namespace canopy

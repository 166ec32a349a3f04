#pragma once
// The player's settings file, "settings.json" in the data folder: key and
// joystick remapping, the virtual axis and buttons, and the two volumes.
// Every section is optional; what a file leaves out keeps its default (the
// game's input map, see input_map.h, gives the keys' and buttons'). A
// file that cannot be read or understood is reported (naming the file and
// the problem) and the defaults stand for the whole run.
//
//   {"keys": {"Space": "X"},           a key the game reads -> the physical key that presses it
//    "joystickButtons": {"0": 1},       a joystick 1 button the game reads -> the physical one
//    "axes": {"Horizontal": {"negative": ["Left"], "positive": ["Right"], "stick": true}},
//    "buttons": {"Jump": {"keys": ["Space"], "joystick": [0]}},
//    "volume": {"effects": 1.0, "music": 1.0},   each 0 to 1
//    "video": {"scaling": "integer"},           or "fit"
//    "touch": {"buttons": "auto", "size": 1.0},  or "on" / "off"; size 0.5 to 2
//    "assists": {"coyoteTime": false, "jumpBuffer": false},
//    "window": {"width": 1280, "height": 720, "fullscreen": false}}
//
// KeyCode names are those of input scripts (keyName); axes and buttons speak in
// the game's keys, after the remapping. A physical key that no "keys" entry
// names, and that is not itself one of the game's remapped keys, passes
// through as itself. src/engine/anim/README.md explains each section.
#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_map.h"

namespace canopy {

class Engine;

// Whether the on-screen touch buttons show: "auto" once a finger has
// touched the screen (always on a phone), or always "on" or "off".
enum class TouchButtonsMode { Auto, On, Off };

// The game window as the player left it: its size (while not full screen)
// and whether it was full screen.
struct WindowPlacement {
    int width = 1280, height = 720;
    bool fullscreen = false;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct Settings {
    // Empty until made from the game's input map (defaultSettings).
    InputRemap remap;
    InputBindings bindings;
    float effectsVolume = 1.0f;  // 0 to 1
    float musicVolume = 1.0f;    // 0 to 1
    // "video": {"scaling": "integer"} (every art pixel the same size, with
    // borders) or "fit" (the whole height, pixels of uneven size).
    bool fitToWindow = false;
    // "touch": {"buttons": "auto" | "on" | "off", "size": 1.0}: when the
    // touch buttons show, and their size as a factor of the drawn one.
    TouchButtonsMode touchButtons = TouchButtonsMode::Auto;
    float touchButtonSize = 1.0f;
    // "assists": {"coyoteTime": false, "jumpBuffer": false}: a ground jump
    // just after leaving a ledge, and a jump press just before landing.
    bool coyoteTime = false;
    bool jumpBuffer = false;
    // "window": {"width": 1280, "height": 720, "fullscreen": false}
    WindowPlacement window;

    // The settings in force for the run (set by applySettings).
    static Settings& current(Engine& engine);
};

inline constexpr const char* kSettingsFileName = "settings.json";

// The settings of a player who changed nothing: the game's input map (the
// one handed to the engine by useGameInputMap) and every other default.
Settings defaultSettings(const InputMap& map);
Settings defaultSettings(Engine& engine);

// What the text changes in `defaults`. Throws std::runtime_error with a
// message (without the file name) when the text is not a valid settings file.
Settings parseSettings(const std::string& text, const Settings& defaults = {});
std::string settingsToJson(const Settings& settings);

struct SettingsLoad {
    Settings settings;
    bool fromFile = false;      // the file existed and was understood
    bool wroteDefaults = false; // no file was there and the defaults were written
    std::string problem;        // names the file; empty when all went well
};

// Reads the settings file; a missing file gives the defaults (written out
// when `writeDefaultsIfMissing`), a broken one the defaults and a problem.
// Never throws.
SettingsLoad loadSettingsFile(const std::filesystem::path& file, bool writeDefaultsIfMissing,
                              const Settings& defaults = {});

// Reads the game's input map from `file`; nothing, and `problem` naming the
// file, when it cannot be read or is not an input map.
std::optional<InputMap> readInputMapFile(const std::filesystem::path& file, std::string& problem);
// Makes `map` the game's for the run: the input obeys it and the settings
// start from it. Call before loadAndApplySettings.
void useGameInputMap(Engine& engine, const InputMap& map);
const InputMap& gameInputMap(Engine& engine);

// Loads the settings from the engine's data folder (no folder: defaults),
// logs any problem, and applies them to the input and, when present, the
// audio module. The defaults file is written only by the windowed game.
Settings loadAndApplySettings(Engine& engine);
void applySettings(Engine& engine, const Settings& settings);

// Writes the settings in force (Settings::current) to the data folder's
// file at once, atomically. A file there that does not read as settings is
// kept beside it as "settings.damaged.json" first. False, with the problem
// logged, when it cannot be written; nothing is written without a folder.
bool saveSettings(Engine& engine);

}  // namespace canopy

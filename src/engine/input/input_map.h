#pragma once
// A game's input map: its virtual axes and buttons, and the keys and
// joystick buttons its player may remap, each with the action it stands for.
// The engine knows no action of its own; the game reads its map from a file
// and hands it to the input (and to the settings, whose defaults it is).
//
//   {"axes": {"Horizontal": {"negative": ["Left", "A"], "positive": ["Right", "D"], "stick": true}},
//    "buttons": {"Jump": {"keys": ["Space"], "joystick": [0]}},
//    "remappable": {"keys": [{"key": "Space", "action": "Jump"}],
//                   "joystick": [{"button": 1, "action": "Jump"}]}}
//
// Key names are keyName's; joystick buttons are numbers from 0 to 15.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

namespace canopy {

struct InputMap {
    struct KeyAction {
        KeyCode key = KeyCode::None;
        std::string action;
    };
    struct ButtonAction {
        int button = 0;
        std::string action;
    };
    InputBindings bindings;
    // In the order the player sees them.
    std::vector<KeyAction> keys;
    std::vector<ButtonAction> joystickButtons;

    // Every remappable key and button pressed by itself.
    InputRemap remap() const;
    // The action of a remappable key or button; empty when it is not one.
    std::string actionOf(KeyCode key) const;
    std::string actionOfButton(int button) const;
};

// The map from a file's text; throws std::runtime_error with the problem
// (without the file's name) when the text is not a valid input map.
InputMap parseInputMap(const std::string& text);

// Hands the map's bindings and remappable keys (each to itself) to `input`.
void useInputMap(Input& input, const InputMap& map);

namespace input_json {
// The readers shared with the settings file: each throws std::runtime_error
// naming `where` in the file.
// A name from a file, quoted and cut short for a message.
std::string quoted(const std::string& s);
// j[name], which must be an object.
const nlohmann::json& object(const nlohmann::json& j, const char* name);
KeyCode key(const nlohmann::json& j, const std::string& where);
int button(const nlohmann::json& j, const std::string& where);
// Reads the "axes" and "buttons" sections of `j` (when there) into `into`;
// each axis or button named there takes what the file gives and keeps the
// rest.
void readBindings(const nlohmann::json& j, InputBindings& into);
nlohmann::json bindingsToJson(const InputBindings& bindings);
}  // namespace input_json

}  // namespace canopy

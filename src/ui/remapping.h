#pragma once
// The rules of remapping a key or a pad button in the game, and the names the
// screens show for keys and buttons.
//
// Binding an action to a key that another action has swaps the two: the
// other action takes the old key, so no action is ever left without one. A
// key the game uses for something the player cannot move (the second run
// keys, Escape, Return for the menus, F11 for full screen, the pad's d-pad
// and start) is refused, and the binding stays.
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_map.h"

namespace canopy::game::remapping {

std::string keyLabel(KeyCode key);
std::string buttonLabel(int button);

// The physical key or button that presses the game's `key` or `button` now.
KeyCode boundKey(const InputRemap& remap, KeyCode key);
int boundButton(const InputRemap& remap, int button);

struct Outcome {
    bool changed = false;
    std::string message;  // what happened, for the player
};

// Makes `physical` press the remappable game key `key` (or button).
Outcome bindKey(InputRemap& remap, const InputMap& map, KeyCode key, KeyCode physical);
Outcome bindButton(InputRemap& remap, const InputMap& map, int button, int physical);

}  // namespace canopy::game::remapping

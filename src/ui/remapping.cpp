/*
 * Reads and changes the player's own choice of keys and pad buttons. bindKey and bindButton each
 * wrap their table and their rules in a Side and hand it to the shared bind template, which either
 * refuses or writes the table, and words the answer in both cases. A game key without an entry in
 * the table is pressed by the physical key of the same value. No state is kept here: the tables
 * belong to the caller's InputRemap.
 */
#include "ui/remapping.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace canopy::game::remapping {
namespace {

// One side of the remapping (the keyboard or the pad), seen the same way.
template <class K>
struct Side {
    // A reference, so bind can write the caller's table even through a const Side; the Side must
    // not outlive that table.
    std::map<K, K>& table;                  // game key -> physical key
    std::function<std::string(K)> actionOf; // the action of a remappable game key, else empty
    std::function<std::string(K)> label;
    std::function<bool(K)> fixed;           // a physical key the player cannot take for an action
};

template <class K>
K bound(const std::map<K, K>& table, K game) {
    auto it = table.find(game);
    return it == table.end() ? game : it->second;
}

// Outcome.changed is true only when the table was written; each refusal returns before that. With
// entries 0 -> 0 and 2 -> 2, moving button 0 to 2 finds old = 0 and other = 2, and leaves 0 -> 2
// and 2 -> 0.
template <class K>
Outcome bind(const Side<K>& s, K game, K physical) {
    const std::string action = s.actionOf(game);
    if (action.empty()) return {false, s.label(game) + " cannot be remapped"};
    // Taken before the table is written, because the swap and the messages still need the key
    // being left.
    const K old = bound(s.table, game);
    if (physical == old) return {false, action + " stays on " + s.label(physical)};
    // Tested after the unchanged case, so choosing the current key again reads as no change even
    // if that key is fixed.
    if (s.fixed(physical))
        return {false, s.label(physical) + " has a fixed use; " + action + " stays on " + s.label(old)};
    std::optional<K> other;
    for (const auto& [g, p] : s.table)
        if (g != game && p == physical) other = g;
    s.table[game] = physical;
    if (!other) return {true, action + " is now on " + s.label(physical)};
    // The other action takes the key this one leaves, so each keeps one.
    s.table[*other] = old;
    const std::string otherAction = s.actionOf(*other).empty() ? s.label(*other) : s.actionOf(*other);
    return {true, action + " is now on " + s.label(physical) + "; " + otherAction + " moved to " + s.label(old)};
}

// For the keyboard, a key counts as used on either side of an axis or on a button.
bool inFixedBinding(const InputMap& map, KeyCode key) {
    auto has = [&](const std::vector<KeyCode>& keys) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    for (const auto& [name, axis] : map.bindings.axes)
        if (has(axis.negative) || has(axis.positive)) return true;
    for (const auto& [name, button] : map.bindings.buttons)
        if (has(button.keys)) return true;
    return false;
}

bool inFixedBinding(const InputMap& map, int button) {
    for (const auto& [name, b] : map.bindings.buttons)
        if (std::find(b.joystickButtons.begin(), b.joystickButtons.end(), button) != b.joystickButtons.end()) return true;
    return false;
}

}  // namespace

std::string keyLabel(KeyCode key) {
    switch (key) {
        case KeyCode::Left: return "Left arrow";
        case KeyCode::Right: return "Right arrow";
        case KeyCode::Up: return "Up arrow";
        case KeyCode::Down: return "Down arrow";
        case KeyCode::LeftControl: return "Left Ctrl";
        case KeyCode::RightControl: return "Right Ctrl";
        case KeyCode::LeftShift: return "Left Shift";
        case KeyCode::RightShift: return "Right Shift";
        case KeyCode::LeftAlt: return "Left Alt";
        case KeyCode::RightAlt: return "Right Alt";
        case KeyCode::CapsLock: return "Caps Lock";
        // Keys not listed above show the name that keyName gives them.
        default: return std::string(keyName(key));
    }
}

std::string buttonLabel(int button) {
    static constexpr const char* kNames[] = {"South", "East", "West", "North", "Left shoulder", "Right shoulder",
                                             "Back", "Start", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
    // The number is the index into kNames: 0 gives "South", 11 "D-pad right", while 12 or a
    // negative number falls through to "Button 12" and the like.
    if (button >= 0 && button < static_cast<int>(std::size(kNames))) return kNames[button];
    return "Button " + std::to_string(button);
}

KeyCode boundKey(const InputRemap& remap, KeyCode key) { return bound(remap.keys, key); }
int boundButton(const InputRemap& remap, int button) { return bound(remap.buttons, button); }

Outcome bindKey(InputRemap& remap, const InputMap& map, KeyCode key, KeyCode physical) {
    const Side<KeyCode> side{
        remap.keys, [&](KeyCode k) { return map.actionOf(k); }, keyLabel,
        [&](KeyCode k) {
            // The menus confirm with Return and go back with Escape; F11 is full screen.
            if (k == KeyCode::Return || k == KeyCode::Escape || k == KeyCode::F11 || k == KeyCode::None) return true;
            // A key with an action is never fixed by this line; one without is refused only if
            // some axis or button already uses it.
            return map.actionOf(k).empty() && inFixedBinding(map, k);
        }};
    return bind(side, key, physical);
}

Outcome bindButton(InputRemap& remap, const InputMap& map, int button, int physical) {
    const Side<int> side{
        remap.buttons, [&](int b) { return map.actionOfButton(b); }, buttonLabel,
        [&](int b) {
            // The d-pad moves through the menus.
            if (b >= kDpadUp && b <= kDpadRight) return true;
            return map.actionOfButton(b).empty() && inFixedBinding(map, b);
        }};
    return bind(side, button, physical);
}

}  // namespace canopy::game::remapping

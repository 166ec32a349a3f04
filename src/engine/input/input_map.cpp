/*
 * Turns the JSON text of an input map into bindings and lists of remappable keys and buttons, and
 * hands the result to the input. parseInputMap checks the outer shape first, lets readBindings
 * fill the axes and buttons, then reads the remappable lists itself. Each check that fails ends in
 * bad, which throws, so its caller gets a whole map or none. readBindings writes straight into its
 * target instead, so entries read before a failure stay changed there. bindingsToJson writes the
 * same layout that readBindings takes.
 */
#include "engine/input/input_map.h"

#include <set>

#include "engine/core/json.h"

namespace canopy {
namespace {

using Json = nlohmann::json;

// Never returns, so the checks below work as guards: the lines after them dereference an optional
// or index a value without testing again.
[[noreturn]] void bad(const std::string& why) { throw std::runtime_error(why); }

std::vector<KeyCode> keyList(const Json& j, const std::string& where) {
    if (!j.is_array()) bad(where + " must be a list of key names");
    std::vector<KeyCode> out;
    for (const Json& e : j) out.push_back(input_json::key(e, where));
    return out;
}

std::vector<int> buttonList(const Json& j, const std::string& where) {
    if (!j.is_array()) bad(where + " must be a list of joystick button numbers");
    std::vector<int> out;
    for (const Json& e : j) out.push_back(input_json::button(e, where));
    return out;
}

std::string actionOf(const Json& entry, const std::string& where) {
    // The order matters: indexing a const Json by a name it lacks is undefined, and get on a value
    // that is not text throws the library's own exception.
    if (!entry.contains("action") || !entry["action"].is_string() || entry["action"].get<std::string>().empty())
        bad(where + " needs an \"action\" text naming what it does");
    return entry["action"].get<std::string>();
}

}  // namespace

namespace input_json {

std::string quoted(const std::string& s) {
    std::string out(1, '"');
    out.append(s, 0, 40);
    out.append(s.size() > 40 ? "...\"" : "\"");
    return out;
}

// The caller checks that the name is there, since at throws the library's own exception for a
// missing one. The result points into j, which must outlive it; readBindings loops over it
// directly.
const Json& object(const Json& j, const char* name) {
    const Json& v = j.at(name);
    if (!v.is_object()) bad(std::string("\"") + name + "\" must be an object");
    return v;
}

KeyCode key(const Json& j, const std::string& where) {
    if (!j.is_string()) bad(where + " must be a key name such as \"Space\"");
    const auto k = keyFromName(j.get<std::string>());
    if (!k) bad(where + ": unknown key " + input_json::quoted(j.get<std::string>()));
    return *k;
}

int button(const Json& j, const std::string& where) {
    // Compared as long long before narrowing: 4294967296 read as a 32-bit int could come out as 0
    // and pass for a real button. A number written 1.0 is not an integer here and is refused.
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() >= kJoystickButtons)
        bad(where + " must be a joystick button number from 0 to " + std::to_string(kJoystickButtons - 1));
    return j.get<int>();
}

void readBindings(const Json& j, InputBindings& into) {
    if (j.contains("axes")) {
        for (const auto& [name, a] : input_json::object(j, "axes").items()) {
            if (!a.is_object()) bad("\"axes\"." + name + " must be an object");
            // Creates the axis when it is new and otherwise finds the existing one, which is how a
            // second file can be laid over the first.
            InputBindings::Axis& axis = into.axes[name];
            const std::string where = "\"axes\"." + name;
            // A list that is given replaces the old one whole: ["Q"] over Left and A leaves only
            // Q, and [] leaves no key. It is built before it is assigned, so a bad name keeps the
            // old list.
            if (a.contains("negative")) axis.negative = keyList(a["negative"], where + ".negative");
            if (a.contains("positive")) axis.positive = keyList(a["positive"], where + ".positive");
            if (a.contains("stick")) {
                if (!a["stick"].is_boolean()) bad(where + ".stick must be true or false");
                axis.stickX = a["stick"].get<bool>();
            }
        }
    }
    if (j.contains("buttons")) {
        for (const auto& [name, b] : input_json::object(j, "buttons").items()) {
            if (!b.is_object()) bad("\"buttons\"." + name + " must be an object");
            InputBindings::Button& button = into.buttons[name];
            const std::string where = "\"buttons\"." + name;
            if (b.contains("keys")) button.keys = keyList(b["keys"], where + ".keys");
            if (b.contains("joystick")) button.joystickButtons = buttonList(b["joystick"], where + ".joystick");
        }
    }
}

Json bindingsToJson(const InputBindings& bindings) {
    auto names = [](const std::vector<KeyCode>& ks) {
        // Made an array from the start so that no keys are written as [], which keyList accepts; a
        // default Json would be written as null and refused on reading.
        Json a = Json::array();
        for (KeyCode k : ks) a.push_back(std::string(keyName(k)));
        return a;
    };
    Json axes = Json::object();
    for (const auto& [name, a] : bindings.axes)
        axes[name] = {{"negative", names(a.negative)}, {"positive", names(a.positive)}, {"stick", a.stickX}};
    Json buttons = Json::object();
    for (const auto& [name, b] : bindings.buttons)
        buttons[name] = {{"keys", names(b.keys)}, {"joystick", b.joystickButtons}};
    return {{"axes", axes}, {"buttons", buttons}};
}

}  // namespace input_json

InputRemap InputMap::remap() const {
    InputRemap r;
    for (const KeyAction& k : keys) r.keys[k.key] = k.key;
    for (const ButtonAction& b : joystickButtons) r.buttons[b.button] = b.button;
    return r;
}

// For a parsed map an empty result is unambiguous, because parseInputMap refuses an entry whose
// action is empty.
std::string InputMap::actionOf(KeyCode key) const {
    for (const KeyAction& k : keys)
        if (k.key == key) return k.action;
    return {};
}

std::string InputMap::actionOfButton(int button) const {
    for (const ButtonAction& b : joystickButtons)
        if (b.button == button) return b.action;
    return {};
}

InputMap parseInputMap(const std::string& text) {
    std::string error;
    const std::optional<Json> parsed = parseJson(text, error);
    if (!parsed) bad(error);
    const Json& j = *parsed;
    if (!j.is_object()) bad("the input map must be a JSON object");
    // Refuses a misspelt section such as "button", which would otherwise be passed over in
    // silence.
    for (const auto& [name, value] : j.items())
        if (name != "axes" && name != "buttons" && name != "remappable")
            bad("unknown section " + input_json::quoted(name) + " (the sections are \"axes\", \"buttons\" and \"remappable\")");
    InputMap map;
    input_json::readBindings(j, map.bindings);
    if (!j.contains("remappable")) return map;
    const Json& r = input_json::object(j, "remappable");
    // A null result means the list is absent, which is allowed; a value of another type throws.
    // The pointer leads into parsed, which lives until the function returns.
    auto entries = [&](const char* name) -> const Json* {
        if (!r.contains(name)) return nullptr;
        if (!r[name].is_array()) bad(std::string("\"remappable\".") + name + " must be a list");
        return &r[name];
    };
    if (const Json* keys = entries("keys")) {
        std::set<KeyCode> seen;
        for (const Json& e : *keys) {
            const std::string where = "\"remappable\".keys";
            if (!e.is_object() || !e.contains("key")) bad(where + ": each entry needs a \"key\"");
            const KeyCode k = input_json::key(e["key"], where);
            // The lookups stop at the first match, so a second entry for the same key would never
            // have its action found.
            if (!seen.insert(k).second) bad(where + ": the key " + input_json::quoted(std::string(keyName(k))) + " is listed twice");
            // The set only finds repeats; the vector keeps the file's order. The key's name goes
            // into the message, as in "remappable".keys Space needs an "action" text.
            map.keys.push_back({k, actionOf(e, where + " " + std::string(keyName(k)))});
        }
    }
    if (const Json* buttons = entries("joystick")) {
        std::set<int> seen;
        for (const Json& e : *buttons) {
            const std::string where = "\"remappable\".joystick";
            if (!e.is_object() || !e.contains("button")) bad(where + ": each entry needs a \"button\"");
            const int b = input_json::button(e["button"], where);
            if (!seen.insert(b).second) bad(where + ": the button " + std::to_string(b) + " is listed twice");
            map.joystickButtons.push_back({b, actionOf(e, where + " " + std::to_string(b))});
        }
    }
    return map;
}

// Assigns the bindings whole, unlike the merging in readBindings, so an axis the map lacks does
// not survive from before.
void useInputMap(Input& input, const InputMap& map) {
    input.bindings() = map.bindings;
    input.setRemap(map.remap());
}

}  // namespace canopy

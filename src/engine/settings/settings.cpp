/*
 * Turns the player's settings file into a Settings value and back, and puts the result in force
 * for a run. The starting values come from the game's input map, which useGameInputMap must store
 * first; parseSettings then lays the file's entries over a copy of them. Parsing reports trouble
 * by throwing, and the callers that read files catch it and turn it into a problem text or a log
 * line. applySettings copies the outcome into the run's shared Settings, the input and the audio,
 * and saveSettings later writes that shared Settings out.
 */
#include "engine/settings/settings.h"

#include <charconv>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/input/input_map.h"
#include "engine/platform/atomic_file.h"

namespace canopy {
namespace {

using Json = nlohmann::json;

// Being noreturn, this lets a check stand alone before the code that relies on it: parseSettings
// dereferences its optional right after one. The message carries no file name, since
// loadSettingsFile puts that in front.
[[noreturn]] void bad(const std::string& why) { throw std::runtime_error(why); }

// JSON object keys are strings, so the number has to be parsed out of the text. The whole text
// must be used up: "3" gives 3, while "3x" stops early, "" has no digits and "-1" is below the
// range, and all three throw.
int buttonName(const std::string& s, const std::string& where) {
    int b = -1;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), b);
    if (ec != std::errc() || p != s.data() + s.size() || b < 0 || b >= kJoystickButtons)
        bad(where + ": " + input_json::quoted(s) + " is not a joystick button number from 0 to " +
            std::to_string(kJoystickButtons - 1));
    return b;
}

// The range is inclusive at both ends. The type test comes first because get<double>() on a value
// that is not a number would throw the library's own message instead of this one.
float volumeOf(const Json& j, const std::string& where) {
    if (!j.is_number() || j.get<double>() < 0 || j.get<double>() > 1) bad(where + " must be a number from 0 to 1");
    return j.get<float>();
}

}  // namespace

Settings parseSettings(const std::string& text, const Settings& defaults) {
    std::string error;
    const std::optional<Json> parsed = parseJson(text, error);
    if (!parsed) bad(error);
    const Json& j = *parsed;
    if (!j.is_object()) bad("the settings must be a JSON object");
    // Work goes on in a copy, so a section or entry the text lacks keeps its default, and a throw
    // halfway leaves the caller's defaults untouched.
    Settings s = defaults;
    if (j.contains("keys")) {
        // Entries are merged one by one: a key named here replaces its own mapping only, and the
        // remaining mappings from the defaults stay. The object key is wrapped in Json so that
        // both sides of the pair go through the same name lookup.
        for (const auto& [game, physical] : input_json::object(j, "keys").items()) {
            const KeyCode g = input_json::key(Json(game), "a name in \"keys\"");
            s.remap.keys[g] = input_json::key(physical, "\"keys\"." + game);
        }
    }
    if (j.contains("joystickButtons")) {
        for (const auto& [game, physical] : input_json::object(j, "joystickButtons").items())
            s.remap.buttons[buttonName(game, "\"joystickButtons\"")] =
                input_json::button(physical, "\"joystickButtons\"." + game);
    }
    // Takes the whole document and not one section, because "axes" and "buttons" sit at the top
    // level, where settingsToJson puts them.
    input_json::readBindings(j, s.bindings);
    if (j.contains("volume")) {
        const Json& v = input_json::object(j, "volume");
        if (v.contains("effects")) s.effectsVolume = volumeOf(v["effects"], "\"volume\".effects");
        if (v.contains("music")) s.musicVolume = volumeOf(v["music"], "\"volume\".music");
    }
    if (j.contains("video")) {
        const Json& v = input_json::object(j, "video");
        if (v.contains("scaling")) {
            const Json& scaling = v["scaling"];
            // Comparing a Json value with a text is simply unequal when the value has another
            // type, so a number or null ends in this message too.
            if (scaling != "integer" && scaling != "fit") bad("\"video\".scaling must be \"integer\" or \"fit\"");
            s.fitToWindow = scaling == "fit";
        }
    }
    if (j.contains("window")) {
        const Json& w = input_json::object(j, "window");
        // Each pair joins a JSON name to the address of the member it fills, so both sides share
        // one check and write straight into s.
        for (auto [name, side] : {std::pair{"width", &s.window.width}, std::pair{"height", &s.window.height}}) {
            if (!w.contains(name)) continue;
            const Json& v = w[name];
            // Checked as long long before narrowing to int, so a huge number is refused and not
            // wrapped into range. 160 and 16384 themselves are accepted; 159 and 1280.0 are not,
            // the latter because it is not stored as an integer.
            if (!v.is_number_integer() || v.get<long long>() < 160 || v.get<long long>() > 16384)
                bad(std::string("\"window\".") + name + " must be a whole number of pixels from 160 to 16384");
            *side = v.get<int>();
        }
        if (w.contains("fullscreen")) {
            if (!w["fullscreen"].is_boolean()) bad("\"window\".fullscreen must be true or false");
            s.window.fullscreen = w["fullscreen"].get<bool>();
        }
    }
    if (j.contains("assists")) {
        const Json& a = input_json::object(j, "assists");
        for (auto [name, flag] : {std::pair{"coyoteTime", &s.coyoteTime}, std::pair{"jumpBuffer", &s.jumpBuffer}}) {
            if (!a.contains(name)) continue;
            if (!a[name].is_boolean()) bad(std::string("\"assists\".") + name + " must be true or false");
            *flag = a[name].get<bool>();
        }
    }
    if (j.contains("touch")) {
        const Json& t = input_json::object(j, "touch");
        if (t.contains("buttons")) {
            const Json& b = t["buttons"];
            if (b == "auto") s.touchButtons = TouchButtonsMode::Auto;
            else if (b == "on") s.touchButtons = TouchButtonsMode::On;
            else if (b == "off") s.touchButtons = TouchButtonsMode::Off;
            else bad("\"touch\".buttons must be \"auto\", \"on\" or \"off\"");
        }
        if (t.contains("size")) {
            const Json& size = t["size"];
            if (!size.is_number() || size.get<double>() < 0.5 || size.get<double>() > 2)
                bad("\"touch\".size must be a number from 0.5 to 2");
            s.touchButtonSize = size.get<float>();
        }
    }
    return s;
}

// Writes each section that parseSettings reads, under the same names, so a saved file loads back.
// A section or limit changed in one of the two functions must be changed in the other.
std::string settingsToJson(const Settings& s) {
    Json j = Json::object();
    Json keys = Json::object();
    for (const auto& [game, physical] : s.remap.keys) keys[std::string(keyName(game))] = std::string(keyName(physical));
    j["keys"] = keys;
    Json buttons = Json::object();
    // Object keys must be text, so the game's button number is written as a string, which
    // buttonName parses again; the physical button stays a number.
    for (const auto& [game, physical] : s.remap.buttons) buttons[std::to_string(game)] = physical;
    j["joystickButtons"] = buttons;
    const Json bindings = input_json::bindingsToJson(s.bindings);
    j["axes"] = bindings["axes"];
    j["buttons"] = bindings["buttons"];
    j["volume"] = {{"effects", s.effectsVolume}, {"music", s.musicVolume}};
    j["video"] = {{"scaling", s.fitToWindow ? "fit" : "integer"}};
    const char* touch = s.touchButtons == TouchButtonsMode::On ? "on" : s.touchButtons == TouchButtonsMode::Off ? "off" : "auto";
    j["touch"] = {{"buttons", touch}, {"size", s.touchButtonSize}};
    j["assists"] = {{"coyoteTime", s.coyoteTime}, {"jumpBuffer", s.jumpBuffer}};
    j["window"] = {{"width", s.window.width}, {"height", s.window.height}, {"fullscreen", s.window.fullscreen}};
    return j.dump(2) + "\n";
}

// The result holds usable settings on every return: the defaults are set first and replaced only
// after a complete parse. A missing file is not a problem in itself; only a failed write of the
// defaults is.
SettingsLoad loadSettingsFile(const std::filesystem::path& file, bool writeDefaultsIfMissing, const Settings& defaults) {
    SettingsLoad out;
    out.settings = defaults;
    const std::string name = file.string();
    platform::ReadResult read = platform::readFile(name, 256 * 1024);
    if (read.status == platform::ReadStatus::notFound) {
        if (writeDefaultsIfMissing) {
            std::error_code ec;
            // The error code is not looked at, because a folder that could not be made shows up as
            // a failed write just below.
            std::filesystem::create_directories(file.parent_path(), ec);
            const std::string text = settingsToJson(out.settings);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            platform::WriteResult w = platform::writeFileAtomically(name, {bytes, text.size()});
            if (w) out.wroteDefaults = true;
            else out.problem = "cannot write the default settings: " + w.error;
        }
        return out;
    }
    if (!read) {
        out.problem = read.error + "; using the default settings";
        return out;
    }
    try {
        out.settings = parseSettings(std::string(read.bytes.begin(), read.bytes.end()), defaults);
        // Reached only when parseSettings did not throw, so fromFile stays false for a file that
        // was read but not understood.
        out.fromFile = true;
    } catch (const std::exception& e) {
        out.settings = defaults;
        out.problem = name + ": " + e.what() + "; using the default settings";
    }
    return out;
}

Settings& Settings::current(Engine& engine) { return engine.run.get<Settings>(); }

Settings defaultSettings(const InputMap& map) {
    Settings s;
    s.remap = map.remap();
    s.bindings = map.bindings;
    return s;
}

Settings defaultSettings(Engine& engine) { return defaultSettings(gameInputMap(engine)); }

// On success `problem` is left as it was, so callers should test the returned optional and not the
// text.
std::optional<InputMap> readInputMapFile(const std::filesystem::path& file, std::string& problem) {
    platform::ReadResult read = platform::readFile(file.string(), 256 * 1024);
    if (!read) {
        problem = read.status == platform::ReadStatus::notFound ? file.string() + ": the input map is missing" : read.error;
        return std::nullopt;
    }
    try {
        return parseInputMap(std::string(read.bytes.begin(), read.bytes.end()));
    } catch (const std::exception& e) {
        problem = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

namespace {
// The game's input map, kept for the run so that the settings (and the
// options screen's "reset") can go back to it.
struct GameInputMap {
    InputMap map;
};
}  // namespace

// The map is stored as well as applied because defaultSettings(engine) reads it back later;
// applySettings changes the input's remap and bindings but not this stored copy.
void useGameInputMap(Engine& engine, const InputMap& map) {
    engine.run.get<GameInputMap>().map = map;
    useInputMap(engine.input, map);
}

const InputMap& gameInputMap(Engine& engine) { return engine.run.get<GameInputMap>().map; }

// The shared Settings is updated first, and the volumes are kept there even when the engine has no
// audio module, so a later saveSettings still writes them.
void applySettings(Engine& engine, const Settings& s) {
    Settings::current(engine) = s;
    engine.input.setRemap(s.remap);
    engine.input.bindings() = s.bindings;
    if (auto* audio = engine.subsystem<Audio>()) audio->setVolumes(s.effectsVolume, s.musicVolume);
}

bool saveSettings(Engine& engine) {
    if (engine.config().dataDir.empty()) return false;
    const std::filesystem::path file = engine.config().dataDir / kSettingsFileName;
    platform::ReadResult old = platform::readFile(file.string(), 256 * 1024);
    if (old) {
        // Parsed only as a test, and the result is dropped. What matters is whether the file about
        // to be replaced reads as settings; if it does not, the player's text is moved aside
        // first.
        try {
            parseSettings(std::string(old.bytes.begin(), old.bytes.end()), defaultSettings(engine));
        } catch (const std::exception&) {
            std::error_code ec;
            const std::filesystem::path kept = engine.config().dataDir / "settings.damaged.json";
            // Must happen before the write, which would otherwise replace the unreadable file. A
            // "settings.damaged.json" from an earlier time is itself replaced by the rename. If
            // the rename fails, the function gives up and the file stays as it is.
            std::filesystem::rename(file, kept, ec);
            if (ec) {
                logWarning(file.string() + ": does not read as settings and cannot be kept aside (" + ec.message() +
                           "); not written");
                return false;
            }
            logWarning(file.string() + ": did not read as settings; kept as " + kept.string());
        }
    }
    const std::string text = settingsToJson(Settings::current(engine));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    platform::WriteResult w = platform::writeFileAtomically(file.string(), {bytes, text.size()});
    if (!w) logWarning(file.string() + ": cannot write the settings: " + w.error);
    return static_cast<bool>(w);
}

Settings loadAndApplySettings(Engine& engine) {
    Settings s = defaultSettings(engine);
    if (!engine.config().dataDir.empty()) {
        // A headless engine passes false here, so it reads an existing file but does not create
        // one.
        SettingsLoad load = loadSettingsFile(engine.config().dataDir / kSettingsFileName, !engine.headless(), s);
        if (!load.problem.empty()) logWarning(load.problem);
        // Taken over even when a problem was logged, because load.settings then holds the defaults
        // passed in.
        s = std::move(load.settings);
    }
    applySettings(engine, s);
    return s;
}

}  // namespace canopy

#include "engine/runner/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/platform/atomic_file.h"

namespace canopy {
namespace {

bool parseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool parseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parseJoy(const std::string& s, int& button) {
    return s.size() > 3 && s.compare(0, 3, "Joy") == 0 && parseInt(s.substr(3), button) && button >= 0 &&
           button < kJoystickButtons;
}

}  // namespace

InputScript InputScript::parse(const std::string& text, int fps, const std::string& fileName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        auto fail = [&](const std::string& why) -> void {
            throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        if (w.size() < 2) fail("expected a time and an action");

        std::uint64_t frame = 0;
        if (w[0].back() == 's') {
            float sec = 0;
            if (!parseFloat(w[0].substr(0, w[0].size() - 1), sec) || sec < 0) fail("bad time \"" + w[0] + "\"");
            frame = static_cast<std::uint64_t>(std::llround(static_cast<double>(sec) * fps));
        } else {
            const char* end = w[0].data() + w[0].size();
            auto [p, ec] = std::from_chars(w[0].data(), end, frame);
            if (ec != std::errc() || p != end) fail("bad frame number \"" + w[0] + "\"");
        }

        const std::string& verb = w[1];
        auto add = [&](std::uint64_t f, const InputEvent& e) { script.events_.emplace(f, e); };
        if (verb == "down" || verb == "up" || verb == "tap") {
            if (w.size() != 3) fail(verb + " takes one key or joystick button");
            InputEvent press, release;
            int button = 0;
            if (parseJoy(w[2], button)) {
                press.type = InputEvent::Type::ButtonDown;
                release.type = InputEvent::Type::ButtonUp;
                press.button = release.button = button;
            } else if (auto key = keyFromName(w[2])) {
                press.type = InputEvent::Type::KeyDown;
                release.type = InputEvent::Type::KeyUp;
                press.key = release.key = *key;
            } else {
                fail("unknown key or button \"" + w[2] + "\"");
            }
            if (verb == "down") add(frame, press);
            else if (verb == "up") add(frame, release);
            else {
                add(frame, press);
                add(frame + 1, release);
            }
        } else if (verb == "stick") {
            InputEvent e;
            e.type = InputEvent::Type::StickX;
            if (w.size() != 3 || !parseFloat(w[2], e.value) || e.value < -1 || e.value > 1)
                fail("stick takes a value from -1 to 1");
            add(frame, e);
        } else if (verb == "touch") {
            if (w.size() < 4) fail("touch takes down|move|up and a finger id");
            InputEvent e;
            if (!parseInt(w[3], e.touchId)) fail("bad finger id \"" + w[3] + "\"");
            const std::string& phase = w[2];
            if (phase == "up") {
                if (w.size() != 4) fail("touch up takes only a finger id");
                e.type = InputEvent::Type::TouchUp;
            } else if (phase == "down" || phase == "move") {
                if (w.size() != 6 || !parseFloat(w[4], e.position.x) || !parseFloat(w[5], e.position.y))
                    fail("touch " + phase + " takes a finger id and x y in window pixels");
                e.type = phase == "down" ? InputEvent::Type::TouchDown : InputEvent::Type::TouchMove;
            } else {
                fail("touch takes down, move or up, not \"" + phase + "\"");
            }
            add(frame, e);
        } else {
            fail("unknown action \"" + verb + "\" (down, up, tap, stick, touch)");
        }
    }
    return script;
}

InputScript InputScript::load(const std::filesystem::path& file, int fps) {
    // A folder, a device or a pipe is refused without reading it, and never
    // more than the limit is read, whatever the file claims.
    const platform::ReadResult read = platform::readFile(file.string(), kMaxScriptBytes);
    if (read.status == platform::ReadStatus::notFound)
        throw ScriptError(file.string() + ": the input script does not exist");
    if (!read) throw ScriptError("input script: " + read.error);
    return parse(std::string(read.bytes.begin(), read.bytes.end()), fps, file.string());
}

void InputScript::feed(std::uint64_t frame, Input& input) const {
    auto [from, to] = events_.equal_range(frame);
    for (auto it = from; it != to; ++it) input.queue(it->second);
}

std::size_t InputScript::eventCount() const { return events_.size(); }

std::uint64_t InputScript::lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

bool InputRecorder::open(const std::string& file, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the input script " + file;
        return false;
    }
    out_ << "# Recorded by canopy --record; replay with --input. Touches are window pixels.\n";
    out_.flush();
    return true;
}

void InputRecorder::record(double seconds, const std::vector<InputEvent>& events) {
    if (!out_ || events.empty()) return;
    for (const InputEvent& e : events)
        if (std::string l = line(seconds, e); !l.empty()) out_ << l << '\n';
    // Kept on disk as it goes, so a run that ends badly still leaves its script.
    out_.flush();
}

std::string InputRecorder::line(double seconds, const InputEvent& e) {
    char time[32];
    std::snprintf(time, sizeof time, "%.4fs", seconds);
    auto key = [&](const char* verb) { return std::string(time) + " " + verb + " " + std::string(keyName(e.key)); };
    auto joy = [&](const char* verb) { return std::string(time) + " " + verb + " Joy" + std::to_string(e.button); };
    auto touch = [&](const char* phase, bool at) {
        std::string l = std::string(time) + " touch " + phase + " " + std::to_string(e.touchId);
        if (at) {
            char xy[64];
            std::snprintf(xy, sizeof xy, " %.1f %.1f", e.position.x, e.position.y);
            l += xy;
        }
        return l;
    };
    switch (e.type) {
        case InputEvent::Type::KeyDown: return e.key == KeyCode::None ? "" : key("down");
        case InputEvent::Type::KeyUp: return e.key == KeyCode::None ? "" : key("up");
        case InputEvent::Type::ButtonDown: return joy("down");
        case InputEvent::Type::ButtonUp: return joy("up");
        case InputEvent::Type::StickX: {
            char v[32];
            std::snprintf(v, sizeof v, " stick %.4f", std::clamp(e.value, -1.0f, 1.0f));
            return std::string(time) + v;
        }
        case InputEvent::Type::StickY: return "";
        case InputEvent::Type::TouchDown: return touch("down", true);
        case InputEvent::Type::TouchMove: return touch("move", true);
        case InputEvent::Type::TouchUp: return touch("up", false);
        // Window focus and pads coming and going are the machine's, not the
        // player's moves: a replay should not pause where the recording did.
        case InputEvent::Type::FocusLost:
        case InputEvent::Type::JoystickAdded:
        case InputEvent::Type::JoystickRemoved: return "";
    }
    return "";
}

}  // namespace canopy

#pragma once
// Timed input scripts for the headless runner. One event per line:
//
//   # comment
//   0     down Right        hold the right arrow from the first frame
//   30    tap Space         press in frame 30, release in frame 31
//   1.5s  up Right          seconds are turned into frames at the run's rate
//   40    down Joy0         joystick 1 button 0 (south); Joy0..Joy15
//   40    stick 0.5         left stick horizontal position, -1 to 1
//   50    touch down 1 100 650   finger 1 at window pixel (100, 650)
//   52    touch move 1 120 650
//   55    touch up 1
//
// Frame 0 is the first frame. Events of one frame are applied in file order.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace canopy {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    // Throws ScriptError naming the file, the line and the problem.
    static InputScript parse(const std::string& text, int fps, const std::string& fileName = "input script");
    static InputScript load(const std::filesystem::path& file, int fps);
    // Scripts are a few hundred lines; a larger file is refused unread.
    static constexpr std::size_t kMaxScriptBytes = 16u << 20;

    // Queues the events of frame index `frame` (0-based) into `input`.
    void feed(std::uint64_t frame, Input& input) const;
    std::size_t eventCount() const;
    std::uint64_t lastFrame() const;

private:
    std::multimap<std::uint64_t, InputEvent> events_;
};

// Writes what a person plays as an input script that `--input` replays: one
// line an event, timed in seconds of the run so that a recording made at
// 120 or 144 frames a second replays at 60. The left stick's vertical
// position is not a script event and is left out.
class InputRecorder {
public:
    // Creates (or empties) `file`; false with `error` when it cannot.
    bool open(const std::string& file, std::string& error);
    // The events queued for the frame that starts `seconds` into the run.
    void record(double seconds, const std::vector<InputEvent>& events);
    // The script line of one event; empty for an event scripts cannot hold.
    static std::string line(double seconds, const InputEvent& e);

private:
    std::ofstream out_;
};

}  // namespace canopy

#pragma once
// The windowed game: the window's events into input, one game frame per
// displayed frame, paced to the display.
#include <functional>
#include <string>

namespace canopy {

class Engine;
class InputScript;
struct RunOptions;

// Builds the first scene with `loadFirstScene` while the window opens, then
// runs until the window closes or the game quits; returns the exit code.
int runWindowed(Engine& engine, const RunOptions& options, const InputScript* script, const std::string& title,
                const std::function<void()>& loadFirstScene);

}  // namespace canopy

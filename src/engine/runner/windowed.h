#pragma once
// The windowed game: the window's events into input, one game frame per
// displayed frame, paced to the display.
#include <string>

namespace canopy {

class Engine;
class InputScript;
struct RunOptions;

// Runs until the window closes or the game quits; returns the exit code.
int runWindowed(Engine& engine, const RunOptions& options, const InputScript* script, const std::string& title);

}  // namespace canopy

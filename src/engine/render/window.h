#pragma once
// The windowed game: an SDL window, its events turned into input, and the
// frame loop at the display's rate.
namespace canopy {

class Engine;
class InputScript;
struct RunOptions;

// Runs until the window closes or the game quits; returns the exit code.
int runWindowed(Engine& engine, const RunOptions& options, const InputScript* script);

}  // namespace canopy

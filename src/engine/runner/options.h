#pragma once
// The command line of the game binary.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace canopy {

struct RunOptions {
    bool headless = false;
    bool check = false;             // check every scene and prefab, then exit
    std::string tiledTypesFile;     // write the Tiled project describing every prefab, then exit
    bool help = false;
    bool version = false;
    std::string scene;              // empty: the first of the scene list
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    int fps = 60;
    bool fpsGiven = false;          // --fps was on the command line (in a window it caps the rate)
    std::uint64_t seed = 1;
    std::string inputFile;
    std::string dataDir;
    std::string dumpFile;
    std::string traceFile;
    std::vector<std::string> watch;  // objects whose positions the trace shows
    std::optional<std::uint64_t> screenshotFrame;
    std::string screenshotFile;
    // Headless: the size of the picture drawn offscreen (and of the screen
    // that buttons are laid out on); 1280x720 when not given.
    std::optional<std::pair<int, int>> screen;
    std::string assetsDir;          // empty: the assets folder found beside the game
    std::string frameTimesFile;     // in a window: when each frame was shown, one line a frame
    // --fullscreen / --windowed: this run's window, whatever the settings remember.
    std::optional<bool> fullscreen;
    std::string recordFile;         // in a window: write what is played as an input script
    std::string overviewFile;       // draw the whole of --scene into this PNG, then exit

    // Frames a headless run lasts: --frames, else --seconds at --fps, else one.
    std::uint64_t frameCount() const;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message that names the bad argument.
RunOptions parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace canopy

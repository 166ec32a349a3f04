#include "engine/runner/options.h"

#include <charconv>
#include <cmath>

namespace canopy {
namespace {

template <class T>
T parseNumber(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) throw UsageError(flag + ": \"" + text + "\" is not a valid number");
    return value;
}

}  // namespace

std::uint64_t RunOptions::frameCount() const {
    if (frames) return *frames;
    if (seconds) return static_cast<std::uint64_t>(std::llround(*seconds * fps));
    return 1;
}

const char* usageText() {
    return "usage: canopy [options]\n"
           "  (no options)            play in a window\n"
           "  --headless              run without a window or sound, at a fixed frame rate\n"
           "  --scene NAME            start in scene NAME (default: the first made scene of the list)\n"
           "  --frames N              headless: run N frames\n"
           "  --seconds S             headless: run S seconds of game time\n"
           "  --fps F                 frames per second: headless exactly (default 60), in a window at most\n"
           "  --seed N                seed of the random source (default 1)\n"
           "  --input FILE            play a timed input script (see the README)\n"
           "  --data-dir DIR          keep saves, preferences and the log in DIR\n"
           "  --assets DIR            load assets from DIR\n"
           "  --dump FILE             write a JSON snapshot of every object at the end\n"
           "  --trace FILE            write one JSON line per frame\n"
           "  --watch NAME            show object NAME's position in the trace (repeatable)\n"
           "  --screenshot FRAME FILE draw frame FRAME offscreen to the PNG file FILE\n"
           "  --screen WxH            headless: draw and lay out buttons on a W x H screen (default 1280x720)\n"
           "  --fullscreen            in a window: start full screen (the settings remember the last run's choice)\n"
           "  --windowed              in a window: start in a window\n"
           "  --frame-times FILE      in a window: write when each frame was shown (ms since 1970)\n"
           "                          and the ms of its work, its present and the pacer's late wake\n"
           "  --record FILE           in a window: write what is played as an input script FILE\n"
           "  --overview SCENE FILE   draw the whole of scene SCENE into the PNG file FILE, then exit\n"
           "  --check                 check every scene and prefab, report problems, exit 1 on any\n"
           "  --tiled-types FILE      write the Tiled project FILE with a class per prefab, then exit\n"
           "  --help                  show this text\n"
           "  --version               show the version\n";
}

RunOptions parseOptions(const std::vector<std::string>& args) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--check") o.check = true;
        else if (a == "--tiled-types") o.tiledTypesFile = value();
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--scene") o.scene = value();
        else if (a == "--frames") o.frames = parseNumber<std::uint64_t>(a, value());
        else if (a == "--seconds") {
            o.seconds = parseNumber<double>(a, value());
            if (!(*o.seconds >= 0) || !std::isfinite(*o.seconds)) throw UsageError("--seconds must be zero or more");
        } else if (a == "--fps") {
            o.fps = parseNumber<int>(a, value());
            if (o.fps < 1 || o.fps > 1000) throw UsageError("--fps must be between 1 and 1000");
            o.fpsGiven = true;
        } else if (a == "--seed") o.seed = parseNumber<std::uint64_t>(a, value());
        else if (a == "--input") o.inputFile = value();
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--assets") o.assetsDir = value();
        else if (a == "--dump") o.dumpFile = value();
        else if (a == "--trace") o.traceFile = value();
        else if (a == "--watch") o.watch.push_back(value());
        else if (a == "--frame-times") o.frameTimesFile = value();
        else if (a == "--fullscreen" || a == "--windowed") {
            const bool full = a == "--fullscreen";
            if (o.fullscreen && *o.fullscreen != full) throw UsageError("give --fullscreen or --windowed, not both");
            o.fullscreen = full;
        }
        else if (a == "--record") o.recordFile = value();
        else if (a == "--overview") {
            o.scene = value();
            o.overviewFile = value();
            o.headless = true;
        }
        else if (a == "--screenshot") {
            o.screenshotFrame = parseNumber<std::uint64_t>(a, value());
            o.screenshotFile = value();
        } else if (a == "--screen") {
            const std::string& v = value();
            const auto x = v.find('x');
            if (x == std::string::npos) throw UsageError("--screen takes WIDTHxHEIGHT, e.g. 2400x1080, not \"" + v + "\"");
            const int w = parseNumber<int>(a, v.substr(0, x)), h = parseNumber<int>(a, v.substr(x + 1));
            if (w < 16 || h < 16 || w > 8192 || h > 8192) throw UsageError("--screen: each side must be from 16 to 8192 pixels");
            o.screen = std::make_pair(w, h);
        } else throw UsageError("unknown option \"" + a + "\"");
    }
    if (o.frames && o.seconds) throw UsageError("give --frames or --seconds, not both");
    if (!o.headless && (o.frames || o.seconds || !o.dumpFile.empty() || !o.traceFile.empty() || o.screenshotFrame))
        throw UsageError("--frames, --seconds, --dump, --trace and --screenshot need --headless");
    if (!o.headless && o.screen) throw UsageError("--screen sets the headless picture; a window takes its own size");
    if (o.headless && o.fullscreen) throw UsageError("--fullscreen and --windowed choose the window; there is none with --headless");
    if (o.headless && !o.recordFile.empty()) throw UsageError("--record writes what is played in a window; it does not go with --headless");
    if (o.headless && !o.frameTimesFile.empty()) throw UsageError("--frame-times measures a window; it does not go with --headless");
    return o;
}

}  // namespace canopy

/*
 * Turns a command line into one run of the engine and an exit code. Control goes through run in a
 * fixed order: options, input script, folders, engine, setup hook, then one mode: the check, the
 * Tiled project, the overview picture, the headless loop or the window. Options, script and
 * folders are settled before the engine is built, but the scene name can only be tested after the
 * setup hook has registered scenes. runGame wraps it all and turns an exception into exit code 1.
 */
#include "engine/runner/runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/capture.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/runner/assets_folder.h"
#include "engine/runner/build_info.h"
#include "engine/runner/dump.h"
#include "engine/runner/input_script.h"
#include "engine/runner/options.h"
#include "engine/runner/overview.h"
#include "engine/runner/windowed.h"

namespace canopy {
namespace fs = std::filesystem;

std::string defaultAssetsDir() { return findAssetsFolder(runningBinary()).found.string(); }

namespace {

// Replaces the whole file; `pretty` indents by two spaces, otherwise the value takes a single
// line. False when the file cannot be opened or the stream reports an error.
bool writeJsonFile(const std::string& file, const nlohmann::json& j, bool pretty) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << (pretty ? j.dump(2) : j.dump()) << '\n';
    return static_cast<bool>(out);
}

// Returns 2 when the trace file cannot be opened, before a frame has run. Later problems set the
// status to 1 but do not stop the run, so the dump is still tried after a failed screenshot.
int runHeadless(Engine& engine, const RunOptions& o, const std::optional<InputScript>& script) {
    std::ofstream trace;
    if (!o.traceFile.empty()) {
        trace.open(o.traceFile, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << "canopy: cannot write the trace file " << o.traceFile << "\n";
            return 2;
        }
    }
    // Each frame advances by the same step whatever the real time taken, such as 1/60 s at 60 fps,
    // so a run does not depend on the machine's speed.
    const float dt = 1.0f / static_cast<float>(o.fps);
    const std::uint64_t frames = o.frameCount();
    int status = 0;
    for (std::uint64_t i = 0; i < frames && !engine.quitRequested(); ++i) {
        // The script's input has to be queued before the frame that reads it. The trace line and
        // the screenshot come after the frame and so show its result.
        if (script) script->feed(i, engine.input);
        engine.frame(dt);
        if (trace) trace << traceLine(engine, o.watch).dump() << '\n';
        if (o.screenshotFrame && *o.screenshotFrame == i) {
            auto* capture = engine.subsystem<ScreenCapture>();
            std::string error;
            if (!capture) {
                std::cerr << "canopy: nothing draws in this build, no screenshot taken\n";
                status = 1;
            } else if (!capture->saveCapture(o.screenshotFile, error)) {
                std::cerr << "canopy: screenshot " << o.screenshotFile << ": " << error << "\n";
                status = 1;
            }
        }
    }
    // Frames count from 0: a run of 60 ends with frame 59, so a screenshot asked for at 60 is past
    // the end.
    if (o.screenshotFrame && *o.screenshotFrame >= frames) {
        std::cerr << "canopy: --screenshot frame " << *o.screenshotFrame << " is past the last frame ("
                  << frames << " frames run)\n";
        status = 1;
    }
    if (!o.dumpFile.empty() && !writeJsonFile(o.dumpFile, dumpScene(engine), true)) {
        std::cerr << "canopy: cannot write the dump file " << o.dumpFile << "\n";
        status = 1;
    }
    return status;
}

int run(const std::vector<std::string>& args, const GameHooks& hooks) {
    RunOptions o;
    try {
        o = parseOptions(args);
    } catch (const UsageError& e) {
        std::cerr << "canopy: " << e.what() << "\n" << usageText();
        return 2;
    }
    // Help and version are answered before the script, the assets and the data folder are looked
    // at, so they work where those are missing.
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    if (o.version) {
        std::cout << "canopy " << CANOPY_VERSION << "\n";
        return 0;
    }

    // Stays empty without --input, and both loops then run with no scripted input. Loading it
    // before the engine exists lets a faulty script end the run at once with 2.
    std::optional<InputScript> script;
    if (!o.inputFile.empty()) {
        try {
            script = InputScript::load(o.inputFile, o.fps);
        } catch (const ScriptError& e) {
            std::cerr << "canopy: " << e.what() << "\n";
            return 2;
        }
    }

    EngineConfig config;
    // Writing the Tiled project, like checking, only reads assets.
    const bool assetsOnly = o.check || !o.tiledTypesFile.empty();
    // Both asset-only modes return before a scene is loaded, so they count as headless even
    // without --headless.
    config.headless = o.headless || assetsOnly;
    config.seed = o.seed;
    config.assetsDir = o.assetsDir;
    // With an error code passed, the folder test below gives false instead of throwing, so a path
    // that cannot be examined gets the same message as a missing one.
    std::error_code ec;
    if (config.assetsDir.empty()) {
        const AssetsLookup lookup = findAssetsFolder(runningBinary());
        if (lookup.found.empty()) {
            std::cerr << "canopy: " << lookup.message();
            return 1;
        }
        config.assetsDir = lookup.found;
    } else if (!fs::is_directory(config.assetsDir, ec)) {
        std::cerr << "canopy: --assets: \"" << config.assetsDir.string() << "\" is not a folder\n";
        return 2;
    }
    config.dataDir = o.dataDir.empty() ? defaultDataFolder() : fs::path(o.dataDir);
    // The checker never touches the data folder, so it runs without one.
    if (config.dataDir.empty() && !assetsOnly) {
        std::cerr << "canopy: no folder for saves and settings: XDG_DATA_HOME and HOME are unset (or not absolute) "
                     "and the account has no home folder; give one with --data-dir DIR\n";
        return 2;
    }
    Engine engine(config);
    // Setup comes before everything that reads the scene list or looks up a subsystem, since the
    // hook is what registers them. The lookups below still allow for a build without a renderer or
    // UI.
    if (hooks.setup) hooks.setup(engine, o);
    if (o.screen) {
        // A phone's screen, say, for pictures and for where buttons are.
        const auto [w, h] = *o.screen;
        if (auto* renderer = engine.subsystem<Renderer>()) {
            renderer->settings().offscreenWidth = w;
            renderer->settings().offscreenHeight = h;
        }
        if (auto* ui = engine.subsystem<UISystem>()) ui->setScreen({static_cast<float>(w), static_cast<float>(h)});
    }

    if (o.check) {
        if (!hooks.check) {
            std::cerr << "canopy: this build has no scene checker\n";
            return 1;
        }
        return hooks.check(engine);
    }
    // The check is tested first, so it alone runs when both options are set.
    if (!o.tiledTypesFile.empty()) {
        if (!hooks.tiledTypes) {
            std::cerr << "canopy: this build cannot write a Tiled project\n";
            return 1;
        }
        return hooks.tiledTypes(engine, o.tiledTypesFile);
    }

    std::string first = o.scene;
    if (first.empty()) {
        if (engine.scenes.sceneList().empty()) {
            std::cerr << "canopy: the scene list is empty\n";
            return 1;
        }
        // The first scene of the list, or the first one already made while
        // those before it are still to be drawn.
        first = engine.scenes.firstAvailable();
        // With no scene available the list's first name is used anyway, and the log line below is
        // skipped. With A, B and C listed and only C made, `first` is C and the line is logged.
        if (first.empty()) first = engine.scenes.sceneList().front();
        if (first != engine.scenes.sceneList().front())
            logInfo("starting in \"" + first + "\": the scenes before it in the list are not made yet");
    }
    // An unknown name counts as bad usage and gives 2, while a known scene that fails to load
    // headless gives 1.
    if (!engine.scenes.has(first)) {
        std::cerr << "canopy: no scene \"" << first << "\" in the scene list\n";
        return 2;
    }
    if (o.headless) {
        if (!engine.scenes.loadNow(engine, first)) return 1;
        // The picture takes a single frame, so the input script and the frame count play no part
        // here.
        if (!o.overviewFile.empty()) {
            // One frame, so that every object has started and stands where play begins.
            engine.frame(1.0f / static_cast<float>(o.fps));
            std::string error;
            if (writeOverview(engine, o.overviewFile, error)) return 0;
            std::cerr << "canopy: --overview " << o.overviewFile << ": " << error << "\n";
            return 1;
        }
        return runHeadless(engine, o, script);
    }
    // The window shows a scene that failed to load as an error on screen.
    return runWindowed(engine, o, script ? &*script : nullptr, hooks.windowTitle,
                       [&engine, first] {
                           // Runs on the thread runWindowed starts for it, or in place when there
                           // is none. The engine is held by reference, which is sound because it
                           // lives in run until runWindowed has returned. Decoding follows the
                           // load because it works on the scene just built.
                           engine.scenes.loadNow(engine, first);
                           // Its pictures are decoded while the window still opens.
                           if (auto* renderer = engine.subsystem<Renderer>()) renderer->decodeAhead(engine);
                       });
}

}  // namespace

int runGame(const std::vector<std::string>& args, const GameHooks& hooks) {
    // Whatever goes wrong ends in one message and an exit code, never in
    // an uncaught exception.
    try {
        return run(args, hooks);
    } catch (const std::exception& e) {
        // The engine is a local of run, so it has already been torn down when this prints.
        std::cerr << "canopy: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "canopy: stopped by an unknown error\n";
    }
    // Reached only from the two handlers, as the try block returns run's own code.
    return 1;
}

}  // namespace canopy

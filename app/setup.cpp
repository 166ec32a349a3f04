#include "app/setup.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/presentation.h"
#include "engine/render/renderer.h"
#include "engine/runner/options.h"
#include "engine/scene/scene_files.h"

namespace canopy {
namespace {

// The game's actions and the keys the player may remap, beside the scene list.
constexpr const char* kInputMapFile = "scenes/input.json";

// The game's input map, or nothing with `problem` naming the file.
std::optional<InputMap> readGameInputMap(Engine& engine, std::string& problem) {
    return readInputMapFile(engine.assets.resolve(kInputMapFile), problem);
}

}  // namespace

GameHooks gameHooks() {
    GameHooks hooks;
    hooks.windowTitle = "Canopy";
    hooks.setup = [](Engine& engine, const RunOptions& options) {
        // The checker only reads assets: it leaves the data folder alone.
        // The log starts with the platform module, before anything reads a
        // file of the data folder.
        if (!options.check && options.tiledTypesFile.empty() && !engine.subsystem<Platform>())
            engine.addSubsystem<Platform>(engine, engine.config().dataDir, true);
        engine.addSubsystem<Audio>(engine);
        engine.addSubsystem<Animation>();
        addPresentation(engine);
        // Without its map the game has no actions (jump, pause, drop): the
        // run goes on so that the log and the checker can say why.
        std::string problem;
        if (auto map = readGameInputMap(engine, problem)) useGameInputMap(engine, *map);
        else logError(problem);
        const Settings settings = loadAndApplySettings(engine);
        if (auto* renderer = engine.subsystem<Renderer>())
            renderer->settings().scaling = settings.fitToWindow ? RenderSettings::Scaling::Fit : RenderSettings::Scaling::Integer;
        // A scene made in code, for runs that need nothing but the view.
        engine.scenes.addCodeScene("Empty", [](Engine& e, const std::string&) {
            e.scene.createObject("Main Camera").tag = "MainCamera";
        });
        scene::SceneFiles::of(engine).install();
    };
    hooks.check = [](Engine& engine) {
        std::string problem;
        const bool mapReads = readGameInputMap(engine, problem).has_value();
        if (!mapReads) std::cout << problem << "\n";
        return std::max(scene::SceneFiles::of(engine).check(std::cout), mapReads ? 0 : 1);
    };
    hooks.tiledTypes = [](Engine& engine, const std::string& file) {
        return scene::SceneFiles::of(engine).writeTiledProject(file, std::cout);
    };
    return hooks;
}

}  // namespace canopy

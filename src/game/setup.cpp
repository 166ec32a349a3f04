#include "game/setup.h"

#include "engine/core/engine.h"
#include "engine/render/presentation.h"
#include "engine/runner/options.h"

namespace canopy {

GameHooks gameHooks() {
    GameHooks hooks;
    hooks.setup = [](Engine& engine, const RunOptions& options) {
        addPresentation(engine, options);
        // Until scenes come from files, the game starts in an empty scene
        // that holds only the view.
        engine.scenes.addCodeScene("Empty", [](Engine& e, const std::string&) {
            e.scene.createObject("Main Camera").tag = "MainCamera";
        });
    };
    return hooks;
}

}  // namespace canopy

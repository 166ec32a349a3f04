#include "game/setup.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/settings.h"
#include "engine/render/presentation.h"
#include "engine/runner/options.h"

namespace canopy {

GameHooks gameHooks() {
    GameHooks hooks;
    hooks.setup = [](Engine& engine, const RunOptions& options) {
        engine.addSubsystem<Audio>(engine);
        engine.addSubsystem<Animation>();
        addPresentation(engine, options);
        loadAndApplySettings(engine);
        // Until scenes come from files, the game starts in an empty scene
        // that holds only the view.
        engine.scenes.addCodeScene("Empty", [](Engine& e, const std::string&) {
            e.scene.createObject("Main Camera").tag = "MainCamera";
        });
    };
    return hooks;
}

}  // namespace canopy

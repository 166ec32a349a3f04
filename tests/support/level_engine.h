#pragma once
// A headless engine set up as the game sets itself up (every module, the
// real assets and scene list), with a data folder of its own, for tests that
// play the real scenes in-process.
#include <fstream>
#include <functional>
#include <string>

#include "app/setup.h"
#include "engine/core/engine.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "engine/runner/options.h"
#include "support/harness.h"
#include "temp_folder.h"

namespace canopy::test {

struct LevelEngine {
    canopy::testing::TempFolder data;
    LogCapture log;
    Engine engine;

    // `preferences`: the text of the preferences file the game finds in its
    // data folder at start-up (none when empty).
    explicit LevelEngine(const std::string& preferences = "") : engine(config(data, preferences)) {
        RunOptions options;
        options.headless = true;
        gameHooks().setup(engine, options);
    }
    // Loads `scene` at once; false (with the reason in the log) if it cannot.
    bool load(const std::string& scene) { return engine.scenes.loadNow(engine, scene); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    }
    void stepSeconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    // A key going down or up, seen from the next frame on.
    void press(KeyCode k) { key(InputEvent::Type::KeyDown, k); }
    void release(KeyCode k) { key(InputEvent::Type::KeyUp, k); }
    // Steps frames until `done`, for at most `seconds`.
    bool until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Clicks the mouse on the button at `path` below the object named
    // `root`, in the middle of where it is drawn, once nothing covers it
    // there (a fade still running, a lock cover): waits up to 3 s for that,
    // as a player would. Empty when clicked, else what was in the way.
    std::string click(const std::string& root, const std::string& path) {
        const GameObject* top = engine.scene.find(root);
        const GameObject* button = top ? top->findChild(path) : nullptr;
        if (!button) return "no button " + root + "/" + path + " in " + engine.scenes.activeName();
        auto* ui = engine.subsystem<UISystem>();
        Vec2 at;
        const bool free = until(
            [&] {
                const auto nodes = ui->layout(engine.scene);
                for (const UINode& n : nodes)
                    if (n.object == button) {
                        at = {n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
                        const UIButton* hit = buttonAt(nodes, at);
                        return hit && &hit->gameObject() == button;
                    }
                return false;
            },
            3);
        if (!free) return root + "/" + path + " cannot be clicked in " + engine.scenes.activeName() +
                          " (not drawn, or covered)";
        pointer(InputEvent::Type::TouchDown, at);
        step();
        pointer(InputEvent::Type::TouchUp, at);
        step();
        return "";
    }

private:
    void key(InputEvent::Type type, KeyCode k) {
        InputEvent e;
        e.type = type;
        e.key = k;
        engine.input.queue(e);
    }
    void pointer(InputEvent::Type type, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.touchId = kMousePointer;
        e.position = at;
        engine.input.queue(e);
    }
    static EngineConfig config(const canopy::testing::TempFolder& data, const std::string& preferences) {
        if (!preferences.empty()) std::ofstream(data.path() / "preferences.txt", std::ios::binary) << preferences;
        return EngineConfig{.headless = true, .assetsDir = std::string(CANOPY_SOURCE_DIR) + "/assets",
                            .dataDir = data.path()};
    }
};

}  // namespace canopy::test

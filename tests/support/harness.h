#pragma once
// A small world for tests: an engine in headless mode, objects built in code,
// frames stepped at a fixed rate with scripted input.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/settings/settings.h"

namespace canopy::test {

// The game's own input map, read from the project's assets.
inline const InputMap& gameInputMapForTests() {
    static const InputMap map = [] {
        std::string problem;
        auto m = readInputMapFile(std::filesystem::path(CANOPY_SOURCE_DIR) / "assets/scenes/input.json", problem);
        if (!m) throw std::runtime_error(problem);
        return *m;
    }();
    return map;
}

// The engine obeys the game's input map, as in the game.
class World {
public:
    explicit World(EngineConfig config = {}) : engine(std::move(config)) {
        engine.scenes.setSceneList({"Test"});
        useGameInputMap(engine, gameInputMapForTests());
    }

    Engine engine;
    Scene& scene() { return engine.scene; }
    Input& input() { return engine.input; }
    float now() const { return engine.time.now(); }

    GameObject& create(std::string name, GameObject* parent = nullptr) {
        return engine.scene.createObject(std::move(name), parent);
    }
    template <class T>
    T& add(std::string name) {
        return create(std::move(name)).addComponent<T>();
    }

    // Runs `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
    void stepSeconds(float s, float dt = 1.0f / 60.0f) { step(static_cast<int>(s / dt + 0.5f), dt); }

    // Input for the next frame.
    void press(KeyCode k) { send(InputEvent::Type::KeyDown, k); }
    void release(KeyCode k) { send(InputEvent::Type::KeyUp, k); }
    // Down and up before the same frame: pressed and released in it.
    void tap(KeyCode k) {
        press(k);
        release(k);
    }
    void pressButton(int b) { sendButton(InputEvent::Type::ButtonDown, b); }
    void releaseButton(int b) { sendButton(InputEvent::Type::ButtonUp, b); }

private:
    void send(InputEvent::Type t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        engine.input.queue(e);
    }
    void sendButton(InputEvent::Type t, int b) {
        InputEvent e;
        e.type = t;
        e.button = b;
        engine.input.queue(e);
    }
};

// Captures log lines for the length of a test.
class LogCapture {
public:
    LogCapture() {
        setLogToStderr(false);
        id_ = addLogSink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~LogCapture() {
        removeLogSink(id_);
        setLogToStderr(true);
    }
    bool contains(std::string_view text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

}  // namespace canopy::test

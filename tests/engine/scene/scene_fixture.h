#pragma once
// Small classes and an assets folder for the scene loader's tests: each test
// writes the maps, tilesets and prefabs it needs into a fresh folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/scene/scene_files.h"
#include "temp_folder.h"

namespace canopy::test {

// A text file as an asset, for file-typed fields.
struct TestNote : Asset {
    std::string text;
};

class TestProp : public Behaviour {
public:
    float weight = 0;
};

class TestHero : public Behaviour {
public:
    float speed = 0;
    int lives = 0;
    bool brave = false;
    std::string title;
    Color tint = Color::white();
    Vec2 offset;
    Handle<GameObject> target;
    Handle<GameObject> arrow;
    Handle<GameObject> hand;
    Handle<TestProp> prop;
    std::vector<Handle<GameObject>> loot;
    std::vector<int> steps;
    std::shared_ptr<const TestNote> note;

    bool sawTargetAwake = false;
    void awake() override { sawTargetAwake = target.get() != nullptr; }
};

// Counts frames in a routine until its object goes.
class TestTicker : public Behaviour {
public:
    static inline int ticks = 0;
    static inline int destroyed = 0;
    void start() override { startRoutine(Tick(), "Tick"); }
    void onDestroy() override { ++destroyed; }
    Routine Tick();
};

// The drawing and physics modules register the real tile classes; a build
// without them gets stand-ins so that tile layers still load here.
void ensureTileClasses();

class SceneFixture {
public:
    SceneFixture();

    testing::TempFolder folder;
    std::unique_ptr<Engine> engine;
    scene::SceneFiles* files = nullptr;

    void write(const std::string& path, const std::string& text) const;
    // A fresh engine on the same folder (templates and caches are per run).
    void restart();

    // Tiled JSON pieces.
    static std::string map(const std::string& layers, const std::string& tilesets = "[]", int width = 10, int height = 6);
    static std::string object(int id, const std::string& type, const std::string& name, double x, double y,
                              const std::string& properties = "[]", const std::string& extra = "");
    static std::string objectLayer(const std::string& objects, bool visible = true);
    static std::string prop(const std::string& name, const std::string& type, const std::string& jsonValue);
    // A TMX map (16 px tiles) around `body`: tilesets and layers as XML.
    static std::string tmx(const std::string& body, int width = 10, int height = 6);
};

}  // namespace canopy::test

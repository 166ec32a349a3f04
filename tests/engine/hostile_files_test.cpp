// Damaged and hostile data files through the real loaders: each one gets a
// message naming the file and the problem, none crashes, hangs or throws
// past its loader. The nesting cases are as deep as files that used to
// overflow the stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/json.h"
#include "engine/settings/settings.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_fixture.h"
#include "engine/tiles/tilemap.h"
#include "player/key.h"
#include "support/harness.h"

namespace canopy::test {
namespace {

using F = SceneFixture;

std::string repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// `open`, n times, then `middle`, then `close` n times.
std::string nested(const std::string& open, const std::string& middle, const std::string& close, int n) {
    return repeat(open, n) + middle + repeat(close, n);
}

std::string deepGroups(int n) {
    return F::map(nested(R"({"id": 1, "name": "g", "type": "group", "layers": [)", "", "]}", n));
}

const std::string kThing = R"({"components": [{"type": "TestHero"}]})";
const std::string kHero = F::objectLayer(F::object(7, "Thing", "Hero", 0, 0));

// How each kind of file is read by the game; returns every message it gave.
using Loader = std::function<std::string(SceneFixture&, const std::string& file)>;

std::string thrownBy(const std::function<void()>& load) {
    try {
        load();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "(loaded)";
}

const Loader asScene = [](SceneFixture& f, const std::string&) {
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "Bad"}]})");
    if (!f.files->install()) return std::string("(no scene list)");
    scene::Report report;
    Scene scratch(f.engine.get(), false);
    f.files->buildScene("Bad", scratch, report);
    return report.ok() ? std::string("(loaded)") : report.summary(20);
};
const Loader asSceneList = [](SceneFixture& f, const std::string&) {
    LogCapture log;
    if (f.files->install()) return std::string("(loaded)");
    std::string all;
    for (auto& line : log.lines) all += line + "\n";
    return all;
};
const Loader asSettings = [](SceneFixture& f, const std::string& file) {
    return loadSettingsFile(f.engine->assets.resolve(file), false).problem;
};
template <class A>
Loader asAsset() {
    return [](SceneFixture& f, const std::string& file) { return thrownBy([&] { f.engine->assets.get<A>(file); }); };
}

struct Hostile {
    const char* what;
    std::string file;     // below the assets folder
    std::string text;
    Loader load;
    std::string says;     // part of the message, beside the file's name
};

std::vector<Hostile> hostileFiles() {
    const std::string tooDeep = "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels at line ";
    return {
        {"group layers 20,000 deep", "scenes/Bad.tmj", deepGroups(20'000), asScene, tooDeep},
        {"prefab children 10,000 deep", "prefabs/Thing.prefab.json",
         nested(R"({"children": [)", "{}", "]}", 10'000), asScene, tooDeep},
        {"an array property 130,000 deep", "scenes/Bad.tmj",
         F::map(F::objectLayer(F::object(7, "Thing", "Hero", 0, 0,
                                         "[" + F::prop("steps", "string", "\"" + nested("[", "1", "]", 130'000) + "\"") + "]"))),
         asScene, "\"steps\": the JSON text is " + tooDeep},
        {"a number too large for a double", "scenes/Bad.tmj", "{\n  \"type\": \"map\",\n  \"x\": 1e999}", asScene,
         "not valid JSON at line 3, column 12: number overflow parsing '1e999'"},
        {"a map cut short", "scenes/Bad.tmj", "{\"type\": \"map\",\n\"layers\": [", asScene,
         "not valid JSON at line 2, column 11: syntax error"},
        {"the scene list nested deep", "scenes/scenes.json", nested("[", "", "]", 100'000), asSceneList, tooDeep},
        {"settings nested deep", "settings.json", nested(R"({"keys": )", "{}", "}", 20'000), asSettings, tooDeep},
        {"an animator nested deep", "anim/hero.controller.json", nested("[", "", "]", 50'000),
         asAsset<AnimatorController>(), tooDeep},
        {"a sprite sheet nested deep", "sprites/hero.json", nested(R"({"frames": )", "{}", "}", 50'000),
         asAsset<SpriteSheet>(), tooDeep},
        {"a tileset nested deep", "tilesets/jungle.tsj", nested("[", "", "]", 50'000), asAsset<Tileset>(), tooDeep},
        {"a key file nested deep", "keys/Axe.key.json", nested("[", "", "]", 10'000), asAsset<game::Key>(), tooDeep},
        {"a key file with a bad number", "keys/Axe.key.json", "{\"itemID\": -1e400}", asAsset<game::Key>(),
         "not valid JSON at line 1, column 17: number overflow"},
    };
}

TEST(HostileFiles, EachGetsAClearMessageNamingTheFile) {
    LogCapture quiet;
    for (const Hostile& h : hostileFiles()) {
        SCOPED_TRACE(h.what);
        SceneFixture f;
        f.write("scenes/scenes.json", R"({"scenes": [{"name": "Bad"}]})");
        f.write("scenes/Bad.tmj", F::map(kHero));
        f.write("prefabs/Thing.prefab.json", kThing);
        f.write(h.file, h.text);
        const std::string said = h.load(f, h.file);
        EXPECT_NE(said.find(h.file), std::string::npos) << said.substr(0, 400);
        EXPECT_NE(said.find(h.says), std::string::npos) << said.substr(0, 400);
    }
}

// The limit leaves room for any real file: deep but sensible nesting loads.
TEST(HostileFiles, NestingWellBelowTheLimitStillLoads) {
    SceneFixture f;
    f.write("scenes/Bad.tmj", F::map(nested(R"({"id": 1, "name": "g", "type": "group", "layers": [)", "", "]}", 20) + "," + kHero));
    f.write("prefabs/Thing.prefab.json",
            R"({"components": [{"type": "TestHero"}], "children": [)" + nested(R"({"children": [)", "{}", "]}", 20) + "]}");
    EXPECT_EQ(asScene(f, "scenes/Bad.tmj"), "(loaded)");

    std::string error;
    EXPECT_TRUE(parseJson(nested("[", "", "]", kJsonDepthLimit), error)) << error;
    EXPECT_FALSE(parseJson(nested("[", "", "]", kJsonDepthLimit + 1), error));
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(parseJson("[\"" + repeat("[", 1000) + "\"]", error)) << error;
}

}  // namespace
}  // namespace canopy::test

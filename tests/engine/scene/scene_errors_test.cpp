#include <gtest/gtest.h>

#include <sstream>

#include "engine/scene/scene_fixture.h"
#include "support/harness.h"

namespace canopy::test {
namespace {

using scene::FindingKind;
using F = SceneFixture;

struct BadCase {
    const char* what;
    std::string map;             // the scene's map, "Bad.tmj"
    std::string prefab;          // prefabs/Thing.prefab.json
    FindingKind kind;
    std::string file;            // the file the finding names
    std::string objectId;        // and the object
    std::string text;            // part of the message
};

std::string hero(const std::string& props) { return F::map(F::objectLayer(F::object(7, "Thing", "Hero", 0, 0, props))); }

const std::string kHeroPrefab = R"({"components": [{"type": "TestHero"}]})";

std::vector<BadCase> badCases() {
    return {
        {"truncated map", hero("[]").substr(0, 80), kHeroPrefab, FindingKind::BadFile, "scenes/Bad.tmj", "", "not valid JSON"},
        {"not a map", R"({"type": "tileset"})", kHeroPrefab, FindingKind::BadFile, "scenes/Bad.tmj", "", "not a Tiled map"},
        {"unknown prefab", F::map(F::objectLayer(F::object(3, "Nope", "Ghost", 0, 0))), kHeroPrefab, FindingKind::UnknownPrefab,
         "scenes/Bad.tmj", "3", "prefabs/Nope.prefab.json"},
        {"unknown field", hero("[" + F::prop("TestHero.helth", "int", "3") + "]"), kHeroPrefab, FindingKind::UnknownField,
         "scenes/Bad.tmj", "7", "helth"},
        {"unknown component", hero("[" + F::prop("Body.mass", "int", "3") + "]"), kHeroPrefab, FindingKind::UnknownField,
         "scenes/Bad.tmj", "7", "no Body component"},
        {"wrong type", hero("[" + F::prop("lives", "bool", "true") + "]"), kHeroPrefab, FindingKind::WrongType, "scenes/Bad.tmj",
         "7", "lives"},
        {"wrong type in a text", hero("[" + F::prop("offset", "string", "\"[1, \\\"x\\\"]\"") + "]"), kHeroPrefab,
         FindingKind::WrongType, "scenes/Bad.tmj", "7", "offset"},
        {"dangling reference", hero("[" + F::prop("target", "object", "99") + "]"), kHeroPrefab, FindingKind::DanglingReference,
         "scenes/Bad.tmj", "7", "no object with id 99"},
        {"missing child", hero("[" + F::prop("hand", "string", "\"Arm\"") + "]"), kHeroPrefab, FindingKind::DanglingReference,
         "scenes/Bad.tmj", "7", "no child \"Arm\""},
        {"missing asset", hero("[" + F::prop("note", "file", "\"gone.txt\"") + "]"), kHeroPrefab, FindingKind::MissingAsset,
         "scenes/Bad.tmj", "7", "gone.txt"},
        {"asset outside", hero("[" + F::prop("note", "file", "\"../../etc/passwd\"") + "]"), kHeroPrefab, FindingKind::MissingAsset,
         "scenes/Bad.tmj", "7", "outside the assets folder"},
        {"unknown class", hero("[]"), R"({"components": [{"type": "NoSuchClass"}]})", FindingKind::UnknownClass,
         "prefabs/Thing.prefab.json", "Thing", "NoSuchClass"},
        {"broken prefab", hero("[]"), kHeroPrefab.substr(0, 20), FindingKind::BadFile, "prefabs/Thing.prefab.json", "",
         "not valid JSON"},
        {"prefab in itself", hero("[]"), R"({"children": [{"prefab": "Thing"}]})", FindingKind::BadFile,
         "prefabs/Thing.prefab.json", "Thing/Thing", "contain itself"},
        {"reference to a missing prefab", hero("[]"), R"({"components": [{"type": "TestHero", "fields": {"arrow": {"prefab": "Gone"}}}]})",
         FindingKind::UnknownPrefab, "prefabs/Thing.prefab.json", "Thing", "Gone"},
        {"prefab field of the wrong type", hero("[]"), R"({"components": [{"type": "TestHero", "fields": {"speed": "fast"}}]})",
         FindingKind::WrongType, "prefabs/Thing.prefab.json", "Thing", "speed"},
        {"unknown tile", F::map(R"({"id": 1, "name": "G", "type": "tilelayer", "width": 1, "height": 1, "data": [5]})"), kHeroPrefab,
         FindingKind::MissingAsset, "scenes/Bad.tmj", "layer 1", "tile id 5"},
        {"short tile data", F::map(R"({"id": 1, "name": "G", "type": "tilelayer", "width": 2, "height": 1, "data": [0]})"),
         kHeroPrefab, FindingKind::BadFile, "scenes/Bad.tmj", "layer 1", "1 cells where 2"},
    };
}

TEST(SceneErrors, BadInputGivesAClearFindingAndTheSceneDoesNotLoad) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        SceneFixture f;
        f.write("scenes/scenes.json", R"({"scenes": [{"name": "Bad"}]})");
        f.write("scenes/Bad.tmj", c.map);
        f.write("prefabs/Thing.prefab.json", c.prefab);
        ASSERT_TRUE(f.files->install());
        scene::Report report;
        Scene scratch(f.engine.get(), false);
        f.files->buildScene("Bad", scratch, report);
        bool found = false;
        for (const auto& finding : report.findings())
            found = found || (finding.kind == c.kind && finding.file == c.file && finding.objectId == c.objectId &&
                              finding.message.find(c.text) != std::string::npos);
        EXPECT_TRUE(found) << report.summary();

        // The game refuses the scene and keeps the message for the screen.
        LogCapture quiet;
        EXPECT_FALSE(f.engine->scenes.loadNow(*f.engine, "Bad"));
        EXPECT_NE(f.engine->scenes.lastError().find(c.file), std::string::npos) << f.engine->scenes.lastError();
        EXPECT_TRUE(f.engine->scene.objects().empty());
    }
}

TEST(SceneErrors, CheckerListsEveryFindingAndSkipsPlannedScenes) {
    SceneFixture f;
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "Menu", "planned": true}, {"name": "Bad"}, {"name": "Lost"}]})");
    f.write("scenes/Bad.tmj", hero("[" + F::prop("lives", "bool", "true") + "," + F::prop("target", "object", "42") + "]"));
    f.write("prefabs/Thing.prefab.json", kHeroPrefab);
    f.write("prefabs/extra/Broken.prefab.json", R"({"components": [{"type": "TestHero", "fields": {"nope": 1}}]})");
    ASSERT_TRUE(f.files->install());
    std::ostringstream out;
    EXPECT_EQ(f.files->check(out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("warning: scenes/Menu.tmj: scene \"Menu\" is planned"), std::string::npos) << text;
    EXPECT_NE(text.find("scenes/Bad.tmj: object 7 \"Hero\": wrong type: field \"lives\""), std::string::npos) << text;
    EXPECT_NE(text.find("scenes/Bad.tmj: object 7 \"Hero\": dangling reference"), std::string::npos) << text;
    EXPECT_NE(text.find("scenes/Lost.tmj: bad file: the map of scene \"Lost\" does not exist"), std::string::npos) << text;
    EXPECT_NE(text.find("prefabs/extra/Broken.prefab.json: object Broken \"Broken\": unknown field"), std::string::npos) << text;
    EXPECT_NE(text.find("checked 2 scenes and 2 prefabs: 4 findings"), std::string::npos) << text;

    // Planned scenes alone are no failure.
    SceneFixture clean;
    clean.write("scenes/scenes.json", R"({"scenes": [{"name": "Menu", "planned": true}]})");
    ASSERT_TRUE(clean.files->install());
    std::ostringstream cleanOut;
    EXPECT_EQ(clean.files->check(cleanOut), 0) << cleanOut.str();
}

TEST(SceneErrors, BrokenSceneListIsRefused) {
    LogCapture log;
    SceneFixture f;
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "A"}, {"name": "A"}, {"file": "x.tmj"}, {"name": "B", "file": "../../x"}]})");
    scene::Report report;
    auto list = scene::SceneList::read(f.engine->assets, report);
    ASSERT_TRUE(list);
    EXPECT_EQ(report.findings().size(), 3u) << report.summary();
    f.write("scenes/scenes.json", "{\"scenes\": [");
    EXPECT_FALSE(f.files->install());
    EXPECT_TRUE(log.contains("scenes/scenes.json: bad file: not valid JSON"));
}

}  // namespace
}  // namespace canopy::test

/*
 * Feeds broken maps, prefabs and scene lists to the scene loader and tests that each is reported
 * by kind, file and object instead of loading or crashing. Rows of a table are written into a
 * fresh assets folder, built into a scratch scene to fill a report, then loaded through the
 * engine, which must refuse them. Other tests run the checker over a whole folder and read the
 * scene list by itself, with its layer collision table. The last two damage a valid map, prefab
 * and TMX text in hundreds of ways and ask only that nothing is thrown.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/scene/scene_fixture.h"
#include "engine/core/json.h"
#include "engine/physics/physics_world.h"
#include "support/harness.h"

namespace canopy::test {
namespace {

using scene::FindingKind;
using F = SceneFixture;

// One broken scene and a finding it must give. Rows are filled by position, so the order of the
// members matters. A row passes when one finding matches kind, file, objectId and text together.
struct BadCase {
    const char* what;
    std::string map;             // the scene's map, "Bad.tmj"
    std::string prefab;          // prefabs/Thing.prefab.json
    FindingKind kind;
    std::string file;            // the file the finding names
    // A map object's Tiled id, "layer 1" for a tile layer, or the name or path of an object in a
    // prefab. It is empty where the finding names no object, as with text that cannot be parsed.
    std::string objectId;        // and the object
    std::string text;            // part of the message
    // Last and with a default, so that rows for JSON maps can leave it out. A TMX row sets
    // "Bad.tmx", which must agree with the scenes/Bad.tmx it gives as file.
    std::string mapFile = "Bad.tmj";
};

// A JSON map with one "Thing" of id 7, the objectId the rows built on it expect. props is a whole
// JSON array with its brackets, "[]" for none.
std::string hero(const std::string& props) { return F::map(F::objectLayer(F::object(7, "Thing", "Hero", 0, 0, props))); }

// Complete by itself, so a row that uses it unchanged has its fault in the map.
const std::string kHeroPrefab = R"({"components": [{"type": "TestHero"}]})";

std::string tmxHero(const std::string& props) {
    return F::tmx(" <objectgroup id=\"2\" name=\"Objects\">\n  <object id=\"7\" name=\"Hero\" type=\"Thing\" x=\"0\" y=\"0\">\n"
                  "   <properties>\n" + props + "   </properties>\n  </object>\n </objectgroup>");
}

// The layer is 2 by 2, so its data must hold 4 cells, and its id 1 gives the "layer 1" of the
// findings. tilesets goes ahead of the layer, inside the map.
std::string tmxLayer(const std::string& data, const std::string& tilesets = "") {
    return F::tmx(tilesets + " <layer id=\"1\" name=\"G\" width=\"2\" height=\"2\">\n  " + data + "\n </layer>");
}

std::string nestedGroups(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<group id=\"" + std::to_string(i + 1) + "\">", close += "</group>";
    return F::tmx(open + close);
}

// Each row starts from the valid pieces above and breaks one thing. Faults in the map name
// scenes/Bad.*, faults in the prefab name prefabs/Thing.prefab.json, even though both come up
// while the same scene is built. The tile rows rely on F::map having no tilesets by default: tile
// id 5 then belongs to none, while 0 is an empty cell.
std::vector<BadCase> badCases() {
    const std::string tmx = "scenes/Bad.tmx";
    return {
        {"truncated TMX", tmxHero("").substr(0, 200), kHeroPrefab, FindingKind::BadFile, tmx, "", "not valid XML at line 2, column", "Bad.tmx"},
        {"TMX root of another kind", "<world/>", kHeroPrefab, FindingKind::BadFile, tmx, "", "not a Tiled map or tileset", "Bad.tmx"},
        {"TMX number that is not one", tmxHero("    <property name=\"lives\" type=\"int\" value=\"many\"/>\n"), kHeroPrefab,
         FindingKind::BadFile, tmx, "", "line 6, column 5: the int property \"lives\" has the value \"many\"", "Bad.tmx"},
        {"TMX attribute that is not a number", F::tmx("<objectgroup id=\"2\"><object id=\"seven\"/></objectgroup>"), kHeroPrefab,
         FindingKind::BadFile, tmx, "", "<object> id=\"seven\" is not a number", "Bad.tmx"},
        {"TMX groups nested too deep", nestedGroups(kJsonDepthLimit), kHeroPrefab, FindingKind::BadFile, tmx, "", "nested deeper than 128 levels at line 3",
         "Bad.tmx"},
        {"TMX CSV that is not tile ids", tmxLayer("<data encoding=\"csv\">1,x,0,0</data>"), kHeroPrefab, FindingKind::BadFile, tmx,
         "", "holds \"x\"", "Bad.tmx"},
        {"zlib data of too few cells", tmxLayer("<data encoding=\"base64\" compression=\"zlib\">eJxjYkAAAAAkAAM=</data>"),
         kHeroPrefab, FindingKind::BadFile, tmx, "layer 1", "zlib tile data is damaged or does not hold 4 cells", "Bad.tmx"},
        {"zlib data of too many cells", tmxLayer("<data encoding=\"base64\" compression=\"zlib\">eJxjYkAAJgaGBiY0PgAJsAEJ</data>"),
         kHeroPrefab, FindingKind::BadFile, tmx, "layer 1", "does not hold 4 cells", "Bad.tmx"},
        {"unknown compression", tmxLayer("<data encoding=\"base64\" compression=\"lz4\">AAAA</data>"), kHeroPrefab,
         FindingKind::BadFile, tmx, "layer 1", "unknown tile data compression \"lz4\"", "Bad.tmx"},
        {"TSX outside the assets folder", tmxLayer("", "<tileset firstgid=\"1\" source=\"../../../etc/ground.tsx\"/>"),
         kHeroPrefab, FindingKind::MissingAsset, tmx, "", "outside the assets folder", "Bad.tmx"},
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
        {"dangling parent", hero("[" + F::prop("parent", "object", "5") + "]"), kHeroPrefab, FindingKind::DanglingReference,
         "scenes/Bad.tmj", "7", "no object with id 5"},
        {"own parent", hero("[" + F::prop("parent", "object", "7") + "]"), kHeroPrefab, FindingKind::DanglingReference,
         "scenes/Bad.tmj", "7", "each other's parents"},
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
        {"unknown behaviour on a tile layer",
         F::map(R"({"id": 1, "name": "G", "type": "tilelayer", "width": 1, "height": 1, "data": [0],
                    "properties": [{"name": "behaviours", "type": "string", "value": "TestProp, NoSuchFloor"}]})"),
         kHeroPrefab, FindingKind::UnknownClass, "scenes/Bad.tmj", "layer 1", "NoSuchFloor"},
        {"short tile data", F::map(R"({"id": 1, "name": "G", "type": "tilelayer", "width": 2, "height": 1, "data": [0]})"),
         kHeroPrefab, FindingKind::BadFile, "scenes/Bad.tmj", "layer 1", "1 cells where 2"},
    };
}

// Each row is tried twice, first as a build into a scratch scene whose report can be searched,
// then as a real load that must leave the engine's scene empty.
TEST(SceneErrors, BadInputGivesAClearFindingAndTheSceneDoesNotLoad) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.what);
        // A new folder and engine for each row, so no file, template or cached asset of one row
        // can hide the fault of the next.
        SceneFixture f;
        // The raw text ends with the opening quote of the file name, and the ordinary string after
        // it supplies the closing one.
        f.write("scenes/scenes.json", R"({"scenes": [{"name": "Bad", "file": ")" + c.mapFile + "\"}]}");
        f.write("scenes/" + c.mapFile, c.map);
        f.write("prefabs/Thing.prefab.json", c.prefab);
        // Installing succeeds even for a broken map or prefab, because the scene list itself is
        // good; the fault shows when the scene is built.
        ASSERT_TRUE(f.files->install());
        scene::Report report;
        Scene scratch(f.engine.get(), false);
        f.files->buildScene("Bad", scratch, report);
        // The report is searched rather than compared whole, so one fault may lead to further
        // findings without failing the row.
        bool found = false;
        for (const auto& finding : report.findings())
            found = found || (finding.kind == c.kind && finding.file == c.file && finding.objectId == c.objectId &&
                              finding.message.find(c.text) != std::string::npos);
        EXPECT_TRUE(found) << report.summary();

        // The game refuses the scene and keeps the message for the screen.
        LogCapture quiet;
        // Goes through the engine's own scene instead of the scratch one, so the refusal seen here
        // is the one a running game would get.
        EXPECT_FALSE(f.engine->scenes.loadNow(*f.engine, "Bad"));
        EXPECT_NE(f.engine->scenes.lastError().find(c.file), std::string::npos) << f.engine->scenes.lastError();
        EXPECT_TRUE(f.engine->scene.objects().empty());
    }
}

// Four findings are due: the wrong type of "lives", the dangling "target", the absent map of
// "Lost" and the unknown field "nope". "Menu" gives a warning that counts neither as a finding nor
// as a checked scene, which leaves 2 scenes.
TEST(SceneErrors, CheckerListsEveryFindingAndSkipsPlannedScenes) {
    SceneFixture f;
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "Menu", "planned": true}, {"name": "Bad"}, {"name": "Lost"}]})");
    f.write("scenes/Bad.tmj", hero("[" + F::prop("lives", "bool", "true") + "," + F::prop("target", "object", "42") + "]"));
    f.write("prefabs/Thing.prefab.json", kHeroPrefab);
    // No scene uses this prefab and it lies in a subfolder, so its finding shows that the checker
    // goes through the prefabs folder itself and not just through what scenes refer to.
    f.write("prefabs/extra/Broken.prefab.json", R"({"components": [{"type": "TestHero", "fields": {"nope": 1}}]})");
    ASSERT_TRUE(f.files->install());
    std::ostringstream out;
    // The result is a status and not a count: it is 1 here with four findings.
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

// Reads one list with good and bad entries, then a list that is not JSON at all. The first still
// gives a usable list beside its findings; the second makes install() fail.
TEST(SceneErrors, BrokenSceneListIsRefused) {
    LogCapture log;
    SceneFixture f;
    // A map saved as TMX is found without a "file"; one saved both ways is ambiguous.
    f.write("scenes/Xml.tmx", "<map/>");
    f.write("scenes/Both.tmx", "<map/>");
    f.write("scenes/Both.tmj", "{}");
    // Four entries are at fault: the second "A", the one without a name, "B" with a path that
    // climbs out of the folder, and "Both" with two maps to choose from.
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "A"}, {"name": "A"}, {"file": "x.tmj"}, {"name": "B", "file": "../../x"},
        {"name": "Xml"}, {"name": "Both"}]})");
    scene::Report report;
    auto list = scene::SceneList::read(f.engine->assets, report);
    ASSERT_TRUE(list);
    EXPECT_EQ(report.findings().size(), 4u) << report.summary();
    EXPECT_NE(report.summary().find("both Both.tmj and Both.tmx exist"), std::string::npos) << report.summary();
    EXPECT_EQ(list->find("Xml")->file, "scenes/Xml.tmx");
    // No map of "A" was written, so the path falls back to the .tmj name. A map that does not
    // exist is no finding at this stage; the checker reports it for "Lost" above.
    EXPECT_EQ(list->find("A")->file, "scenes/A.tmj");
    // Cut off in the middle of the array, so there is no list to install, and the message must
    // reach the log.
    f.write("scenes/scenes.json", "{\"scenes\": [");
    EXPECT_FALSE(f.files->install());
    EXPECT_TRUE(log.contains("scenes/scenes.json: bad file: not valid JSON"));
}

// The layer collision table names only listed layers; what it says reaches
// the physics world when the list is installed.
TEST(SceneErrors, TheLayerCollisionTableNamesListedLayers) {
    LogCapture log;
    SceneFixture f;
    // Three faults, one of each sort: "Lava" is an unlisted layer inside a row, "Water" an
    // unlisted layer as the name of a row, and "Enemy" has a text where an array belongs.
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "A"}], "layers": ["Default", "Ground", "Pickup", "Enemy"],
        "layerCollisions": {"Pickup": ["Ground", "Lava"], "Water": ["Ground"], "Enemy": "Ground"}})");
    scene::Report report;
    auto list = scene::SceneList::read(f.engine->assets, report);
    ASSERT_TRUE(list);
    const std::string text = report.summary();
    EXPECT_EQ(report.findings().size(), 3u) << text;
    EXPECT_NE(text.find("\"Lava\" is not a layer"), std::string::npos) << text;
    EXPECT_NE(text.find("names the layer \"Water\""), std::string::npos) << text;
    EXPECT_NE(text.find("of \"Enemy\" must be an array"), std::string::npos) << text;

    // The same layers with a valid table. "Default" and "Ground" get no row of their own, which
    // the tests below depend on.
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "A"}], "layers": ["Default", "Ground", "Pickup", "Enemy"],
        "layerCollisions": {"Pickup": ["Ground"], "Enemy": ["Default", "Ground", "Enemy"]}})");
    ASSERT_TRUE(f.files->install());
    const PhysicsWorld& world = PhysicsWorld::of(*f.engine);
    // Looks both names up in the world's own layer list, so the test does not depend on how the
    // layers are numbered.
    const auto meet = [&](const char* a, const char* b) {
        return world.layersCollide(world.layers().index(a), world.layers().index(b));
    };
    // "Ground" has no row, so the row of "Pickup" decides: it lists "Ground" and leaves out
    // "Default", and the second pair must not meet.
    EXPECT_TRUE(meet("Pickup", "Ground"));
    EXPECT_FALSE(meet("Pickup", "Default"));
    // A layer with a row meets itself only if it lists itself, as "Enemy" does and "Pickup" does
    // not.
    EXPECT_FALSE(meet("Pickup", "Pickup"));
    EXPECT_FALSE(meet("Enemy", "Pickup")) << "left out by both";
    EXPECT_TRUE(meet("Enemy", "Default"));
    EXPECT_TRUE(meet("Default", "Ground")) << "layers the table does not name meet every layer";
}

}  // namespace
}  // namespace canopy::test

namespace canopy::test {
namespace {

// Builds the scene "Bad" on a fresh engine: whatever its files hold, the
// loader reports and never throws.
void buildBadWithoutThrowing(SceneFixture& f) {
    // Prefab templates and caches last as long as an engine, so without a fresh one a rewritten
    // prefab could be served from an earlier attempt.
    f.restart();
    // A failed ASSERT leaves just this function, and the caller goes on to its next attempt.
    ASSERT_TRUE(f.files->install());
    scene::Report report;
    Scene scratch(f.engine.get(), false);
    EXPECT_NO_THROW(f.files->buildScene("Bad", scratch, report));
}

// Every node of a valid map and prefab replaced by a value of each other
// JSON kind, and the map cut at every length: the loader reports, never
// crashes or throws.
TEST(SceneErrors, DamagedFilesOfAnyShapeAreReportedNotFatal) {
    // One property for each way of addressing a field: a reference to another object, an entry of
    // a list, a file, and a field of a component on the child "Hand".
    const std::string props = "[" + F::prop("target", "object", "2") + "," + F::prop("steps[1]", "int", "3") + "," +
                              F::prop("note", "file", "\"n.txt\"") + "," + F::prop("Hand/TestProp.weight", "float", "1") + "]";
    // Holds a layer with plain data, one with chunks and an object layer, so the mutations reach
    // the reading code of each.
    const Json map = Json::parse(F::map(
        R"({"id": 1, "name": "G", "type": "tilelayer", "width": 2, "height": 1, "data": [1, 0],
            "properties": [{"name": "collider", "type": "bool", "value": true}]},
           {"id": 3, "name": "C", "type": "tilelayer", "chunks": [{"x": 0, "y": 0, "width": 1, "height": 1, "data": [1]}]},)" +
            F::objectLayer(F::object(1, "Thing", "Hero", 1, 2, props) + "," + F::object(2, "", "M", 0, 0)),
        R"([{"firstgid": 1, "name": "t", "image": "t.png", "tilewidth": 16, "tileheight": 16, "tilecount": 1, "columns": 1}])"));
    const Json prefab = Json::parse(R"({"name": "Thing", "components": [{"type": "TestHero", "enabled": true,
        "fields": {"speed": 1, "loot": [{"prefab": "Thing"}], "hand": {"path": "Hand"}}}],
        "children": [{"name": "Hand", "position": [1, 2], "components": [{"type": "TestProp"}]},
                     {"prefab": "Other", "overrides": {"TestProp.weight": 2}}]})");
    // Seven replacements: null, an integer, a number far outside the range of int and float, a
    // text, an empty array, an empty object and a bool.
    const std::vector<Json> kinds{nullptr, 5, -1e300, "x", Json::array(), Json::object(), true};

    SceneFixture f;
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "Bad"}]})");
    f.write("prefabs/Other.prefab.json", R"({"components": [{"type": "TestProp"}]})");
    f.write("n.txt", "note");
    int loads = 0;
    // Writes both files each time, so damage from the attempt before never lingers in the other
    // one.
    auto attempt = [&](const std::string& mapText, const std::string& prefabText) {
        f.write("scenes/Bad.tmj", mapText);
        f.write("prefabs/Thing.prefab.json", prefabText);
        buildBadWithoutThrowing(f);
        ++loads;
    };
    auto mutate = [&](const Json& doc, bool isMap) {
        // Kept in a variable because items() refers to the flattened document, which as a
        // temporary would be gone before the loop ran.
        const Json flat = doc.flatten();
        // flatten() lists just the leaves, so each pointer is shortened step by step to reach its
        // containers: /layers/0/data/1 also gives /layers/0/data, /layers/0 and /layers. The loop
        // stops at the empty pointer, so the root itself is not replaced.
        std::vector<std::string> pointers;
        // Leaves and the containers above them.
        for (auto& [ptr, v] : flat.items())
            for (std::string p = ptr; !p.empty(); p = p.substr(0, p.find_last_of('/'))) pointers.push_back(p);
        // Many leaves share the same containers. unique() drops only equal neighbours, hence the
        // sort before it.
        std::sort(pointers.begin(), pointers.end());
        pointers.erase(std::unique(pointers.begin(), pointers.end()), pointers.end());
        for (const std::string& p : pointers)
            for (const Json& k : kinds) {
                // A fresh copy for each value, so a document carries one damaged place at a time.
                Json copy = doc;
                copy[Json::json_pointer(p)] = k;
                attempt(isMap ? copy.dump() : map.dump(), isMap ? prefab.dump() : copy.dump());
            }
    };
    LogCapture quiet;
    mutate(map, true);
    mutate(prefab, false);
    const std::string text = map.dump();
    // Cuts the text every seven characters, beginning with an empty file.
    for (std::size_t n = 0; n < text.size(); n += 7) attempt(text.substr(0, n), prefab.dump());
    // Guards against loops that silently do nothing. With seven values for each place, 72 places
    // already give 504 loads.
    EXPECT_GT(loads, 500);
}

// The same for TMX: every attribute given a value of each other kind, and
// the text cut at every few lengths.
TEST(SceneErrors, DamagedTmxIsReportedNotFatal) {
    // Covers an embedded tileset, layers inside a group, zlib and CSV data, chunks and a nested
    // class property. The header from F::tmx is damaged along with the rest.
    const std::string tmx = F::tmx(R"( <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1">
  <image source="t.png" width="16" height="16"/>
  <tile id="0"><properties><property name="solid" type="bool" value="true"/></properties></tile>
 </tileset>
 <group id="5" name="g" offsetx="8">
  <layer id="1" name="G" width="2" height="1"><data encoding="base64" compression="zlib">eJxjZIAAAAAQAAI=</data></layer>
  <layer id="3" name="C" width="1" height="1"><data encoding="csv"><chunk x="0" y="0" width="1" height="1">1</chunk></data></layer>
 </group>
 <objectgroup id="2" name="O">
  <object id="1" name="Hero" type="Thing" x="1" y="2">
   <properties>
    <property name="target" type="object" value="2"/>
    <property name="offset" type="class" propertytype="Vector2"><properties><property name="x" type="float" value="1"/></properties></property>
   </properties>
   <point/>
  </object>
  <object id="2" name="M" x="0" y="0" width="4" height="4"/>
 </objectgroup>)");
    SceneFixture f;
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "Bad", "file": "Bad.tmx"}]})");
    f.write("prefabs/Thing.prefab.json", kHeroPrefab);
    int loads = 0;
    auto attempt = [&](const std::string& text) {
        f.write("scenes/Bad.tmx", text);
        buildBadWithoutThrowing(f);
        ++loads;
    };
    LogCapture quiet;
    // The undamaged text goes first, so the reader is run once on the whole map.
    attempt(tmx);
    // Finds each attribute by its equals sign and opening quote. The equals sign that ends the
    // base64 data has no quote after it and is passed over.
    for (std::size_t at = tmx.find("=\""); at != std::string::npos; at = tmx.find("=\"", at + 1)) {
        // The value lies between at + 2 and end. For id="5" that is the 5 alone, so putting in -1
        // gives id="-1" with both quotes kept.
        const std::size_t end = tmx.find('"', at + 2);
        for (const char* v : {"", "x", "-1", "1e300", "99999999999", "0.5"}) attempt(tmx.substr(0, at + 2) + v + tmx.substr(end));
    }
    for (std::size_t n = 0; n < tmx.size(); n += 5) attempt(tmx.substr(0, n));
    EXPECT_GT(loads, 300);
}

}  // namespace
}  // namespace canopy::test

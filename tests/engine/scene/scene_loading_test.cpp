/*
 * Writes small maps, prefabs and tilesets into a fixture's folder, has the engine load them, and
 * checks the live objects that come out. Most tests call buildMap directly and read its report;
 * those about the scene list write scenes.json, call install and then go through the engine's
 * scene manager. Files have to be on disk before the load that reads them. Expected places rest on
 * one conversion: 16 px make a unit and y runs up from the bottom of a map 96 px high, so a Tiled
 * point (x, y) lands at (x / 16, (96 - y) / 16).
 */
#include <gtest/gtest.h>

#include "engine/scene/files.h"
#include "engine/scene/scene_fixture.h"
#include "engine/tiles/tilemap.h"
#include "support/harness.h"

namespace canopy::test {
namespace {

using scene::FindingKind;

// The 64 x 16 image holds four 16 px tiles in one row, with local ids 0 to 3. The maps here give
// the tileset firstgid 1, so a cell's gid is the local id plus one: gid 2 is tile 1, the solid
// one, and gid 0 is an empty cell.
const char* kTileset = R"({"type": "tileset", "name": "ground", "image": "ground.png", "imagewidth": 64, "imageheight": 16,
    "tilewidth": 16, "tileheight": 16, "columns": 4, "tilecount": 4, "margin": 0, "spacing": 0,
    "tiles": [{"id": 1, "properties": [{"name": "solid", "type": "bool", "value": true}]}]})";

// A hero prefab with a child, a nested coin, and a reference to another prefab.
void writePrefabs(const SceneFixture& f) {
    // The weights are chosen so that a test can tell where a value came from: Hand's 2 is the
    // prefab's own, while Pocket's 9 is an override laid over the 1 that the Coin prefab gives.
    f.write("prefabs/Hero.prefab.json", R"({"name": "Hero", "tag": "Player",
        "components": [{"type": "TestHero", "fields": {"speed": 1, "arrow": {"prefab": "Arrow"}, "hand": "Hand"}}],
        "children": [{"name": "Hand", "position": [0.5, 0], "components": [{"type": "TestProp", "fields": {"weight": 2}}]},
                     {"prefab": "Coin", "name": "Pocket", "overrides": {"TestProp.weight": 9}}]})");
    // Hero refers to Arrow and nests Coin, so the three files belong together. Arrow is saved
    // inactive.
    f.write("prefabs/Arrow.prefab.json", R"({"active": false, "components": [{"type": "TestProp"}]})");
    f.write("prefabs/Coin.prefab.json", R"({"tag": "Coin", "components": [{"type": "TestProp", "fields": {"weight": 1}}]})");
    // The text ends in a newline on purpose: the loaded note is expected to read "a key" without
    // it.
    f.write("notes/key.txt", "a key\n");
    f.write("tilesets/ground.tsj", kTileset);
}

// Builds the layer as JSON text. Its name, tag and physics layer are all "Ground", but they reach
// the object by different routes, so tests check them apart.
std::string groundLayer() {
    // 10 x 6 cells; the bottom row is solid ground.
    std::string data;
    // Cells run row by row from the top, ten to a row, so indices 50 to 59 are row 5, the bottom
    // one. The first cell gets no comma before it, which keeps the array valid JSON.
    for (int i = 0; i < 60; ++i) data += (i ? "," : "") + std::string(i >= 50 ? "2" : "0");
    return R"({"id": 1, "name": "Ground", "type": "tilelayer", "width": 10, "height": 6, "x": 0, "y": 0, "opacity": 1,
        "visible": true, "data": [)" + data + R"(], "properties": [
        {"name": "collider", "type": "bool", "value": true}, {"name": "physicsLayer", "type": "string", "value": "Ground"},
        {"name": "tag", "type": "string", "value": "Ground"}]})";
}

// One map that uses many kinds of property and reference together, loaded through the scene list
// as the game would load it.
TEST(SceneLoading, SmallMapLoadsWithItsReferencesResolved) {
    SceneFixture f;
    writePrefabs(f);
    using F = SceneFixture;
    // The properties cover the ways to address a field: by bare name (speed), by class and name
    // (TestHero.lives), by element (steps[0]) and through a child (Hand/TestProp.weight). The
    // title starts with a bracket but is no JSON and has to stay text, while offset and loot are
    // strings that are read as JSON. The colour is written alpha first, so #80ff0000 is full red
    // at alpha 0x80 = 128 of 255.
    const std::string heroProps = "[" + F::prop("speed", "float", "3.5") + "," + F::prop("TestHero.lives", "int", "4") + "," +
                                  F::prop("brave", "bool", "true") + "," + F::prop("title", "string", "\"[not json]\"") + "," +
                                  F::prop("tint", "color", "\"#80ff0000\"") + "," + F::prop("offset", "string", "\"[1, 2]\"") + "," +
                                  F::prop("target", "object", "2") + "," + F::prop("prop", "object", "3") + "," +
                                  F::prop("loot", "string", R"("[{\"prefab\": \"Coin\"}, \"prefabs/Coin.prefab.json\"]")") + "," +
                                  F::prop("steps[0]", "int", "7") + "," + F::prop("steps[1]", "int", "8") + "," +
                                  F::prop("note", "file", "\"../notes/key.txt\"") + "," +
                                  F::prop("Hand/TestProp.weight", "float", "5") + "," + F::prop("scaleX", "float", "-1") + "]";
    // Hero's target and prop name objects 2 and 3, which come after it in the layer, so references
    // have to resolve to objects listed later. Object 3 is hidden in Tiled and has no name; Box is
    // the same prefab drawn as a rectangle instead of a point.
    const std::string objects = F::object(1, "Hero", "Player", 32, 48, heroProps) + "," + F::object(2, "", "Marker", 80, 16) +
                                "," + F::object(3, "Coin", "", 64, 16, "[]", R"(, "visible": false)") + "," +
                                R"({"id": 4, "type": "Coin", "name": "Box", "x": 64, "y": 16, "width": 32, "height": 16, "rotation": 0})";
    f.write("scenes/One.tmj", F::map(groundLayer() + "," + F::objectLayer(objects),
                                     R"([{"firstgid": 1, "source": "../tilesets/ground.tsj"}])"));
    // The place of a name in "layers" is its layer number: Default is 0, Water 1 and Ground 2,
    // which the ground's layer is checked against below.
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "One"}], "layers": ["Default", "Water", "Ground"]})");
    ASSERT_TRUE(f.files->install());
    // loadNow builds the scene within the call, so the lookups below need no frame in between.
    ASSERT_TRUE(f.engine->scenes.loadNow(*f.engine, "One")) << f.engine->scenes.lastError();
    Scene& s = f.engine->scene;

    GameObject* player = s.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    // 16 px to the unit, y up from the map's bottom (6 rows = 96 px).
    EXPECT_FLOAT_EQ(player->transform.position().x, 2);
    // The point is at y = 48 px, so (96 - 48) / 16 = 3.
    EXPECT_FLOAT_EQ(player->transform.position().y, 3);
    // The map's scaleX property reaches the transform, not a component's field.
    EXPECT_FLOAT_EQ(player->transform.localScale().x, -1);
    auto* hero = player->getComponent<TestHero>();
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->speed, 3.5f);
    EXPECT_EQ(hero->lives, 4);
    EXPECT_TRUE(hero->brave);
    EXPECT_EQ(hero->title, "[not json]");
    EXPECT_FLOAT_EQ(hero->tint.r, 1);
    EXPECT_NEAR(hero->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(hero->offset.y, 2);
    EXPECT_EQ(hero->steps, (std::vector<int>{7, 8}));
    ASSERT_TRUE(hero->note);
    EXPECT_EQ(hero->note->text, "a key");
    // The map names the file relative to its own folder, scenes/, and the stored path is relative
    // to the assets: ../notes/key.txt becomes notes/key.txt.
    EXPECT_EQ(hero->note->path, "notes/key.txt");

    // References: other scene objects, a component, the object's own child, templates.
    EXPECT_TRUE(hero->sawTargetAwake);
    EXPECT_EQ(hero->target.get(), s.find("Marker"));
    ASSERT_TRUE(hero->prop);
    // The property names an object but the field holds a component of it. "visible": false makes
    // that object inactive, and the reference still has to find it.
    EXPECT_FALSE(hero->prop->gameObject().activeSelf());
    ASSERT_TRUE(hero->hand);
    EXPECT_EQ(hero->hand->parent(), player);
    // The map's 5 replaces the prefab's 2 on the child.
    EXPECT_FLOAT_EQ(hero->hand->getComponent<TestProp>()->weight, 5);
    EXPECT_FLOAT_EQ(player->findChild("Pocket")->getComponent<TestProp>()->weight, 9);
    // The call needs a report to write to; this test does not look at it.
    scene::Report unused;
    GameObject* arrowTemplate = f.files->prefabs().reference("Arrow", unused);
    EXPECT_EQ(hero->arrow.get(), arrowTemplate);
    // A prefab reference points at the shared template, which lives in a scene of its own, and not
    // at a copy placed in the game's scene.
    EXPECT_EQ(&hero->arrow->scene(), &f.engine->templates);
    ASSERT_EQ(hero->loot.size(), 2u);
    // One entry names the prefab and the other gives its file path; both have to lead to the same
    // template, or comparing prefabs by pointer would fail.
    EXPECT_EQ(hero->loot[0].get(), hero->loot[1].get());
    EXPECT_EQ(&hero->loot[0]->scene(), &f.engine->templates);

    // A rectangle is placed at its middle; a point at its point.
    GameObject* box = s.find("Box");
    ASSERT_NE(box, nullptr);
    // Box has its corner at (64, 16) and measures 32 x 16 px, so its middle is at (80, 24): x = 80
    // / 16 = 5 and y = (96 - 24) / 16 = 4.5.
    EXPECT_FLOAT_EQ(box->transform.position().x, 5);
    EXPECT_FLOAT_EQ(box->transform.position().y, 4.5f);
    EXPECT_FLOAT_EQ(s.find("Marker")->transform.position().y, 5);

    GameObject* ground = s.find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag, "Ground");
    EXPECT_EQ(ground->layer, 2);
    // A tile layer's object stands at the grid's top-left corner, 96 / 16 = 6 units up, and rows
    // count downwards from there.
    EXPECT_FLOAT_EQ(ground->transform.position().y, 6);
    auto* tiles = ground->getComponent<Tilemap>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->width, 10);
    // Row 5 is the filled bottom row and row 4 above it is empty, which also shows that rows are
    // not flipped on loading.
    EXPECT_TRUE(tiles->solid(0, 5));
    EXPECT_FALSE(tiles->solid(0, 4));
    // The tileset gives its image relative to its own folder, so ground.png in tilesets/ becomes
    // tilesets/ground.png.
    EXPECT_EQ(tiles->tilesets.at(0).tileset->imagePath, "tilesets/ground.png");
    std::vector<std::string> classes;
    for (auto& c : ground->components()) classes.push_back(TypeRegistry::instance().of(*c)->name);
    // The order counts too, since the lists are compared element by element.
    EXPECT_EQ(classes, (std::vector<std::string>{"Tilemap", "TilemapRenderer", "TilemapCollider"}));
}

// The same four tiles as kTileset with the same solid tile, written as TSX, so that the JSON and
// XML cases can share their expectations.
const char* kTilesetXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ground" tilewidth="16" tileheight="16" tilecount="4" columns="4">
 <image source="ground.png" width="64" height="16"/>
 <tile id="1">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>
)";

// Tiled writes tile data as a CSV array, as Base64 (plain, zlib, gzip or
// zstd), or in chunks (infinite maps), in JSON or TMX, with the tileset
// external (.tsj, .tsx) or embedded; all give the same grid. Gids carry flip
// bits in their high bits.
TEST(SceneLoading, TileDataEncodingsGiveTheSameGrid) {
    const std::string ts = R"([{"firstgid": 1, "source": "../tilesets/ground.tsj"}])";
    // Cells 2, 0 / 0, 2|flipH as little-endian 32-bit words, plain and packed.
    const std::string base64 = "AgAAAAAAAAAAAAAAAgAAgA==", zlib = "eJxjYkAAJgaGBgAAuACF",
                      gzip = "H4sIAAAAAAACA2NiQAAmBoYGAJ0lqiwQAAAA", zstd = "KLUv/QRYZQAAMAIAAgAAgAEAG8ACL9C3KQ==";
    // Wraps encoded data in a 2 x 2 JSON layer, so that these cases differ in nothing but the
    // compression and its data.
    auto jsonBase64 = [&](const std::string& compression, const std::string& data) {
        return R"({"id": 1, "name": "G", "type": "tilelayer", "width": 2, "height": 2, "encoding": "base64", "compression": ")" +
               compression + R"(", "data": ")" + data + "\"}";
    };
    const std::string tsx = R"(<tileset firstgid="1" source="../tilesets/ground.tsx"/>)";
    auto tmxLayer = [&](const std::string& data, const std::string& tileset) {
        return SceneFixture::tmx(tileset + "\n <layer id=\"1\" name=\"G\" width=\"2\" height=\"2\">\n  " + data + "\n </layer>");
    };
    // Makes the embedded form from the TSX text: the XML declaration is cut off, since it may
    // stand only at the start of a document, and the opening "<tileset", eight characters long,
    // gains the firstgid a map needs.
    std::string embedded = kTilesetXml;
    embedded = embedded.substr(embedded.find("<tileset"));
    embedded.replace(0, 8, "<tileset firstgid=\"1\"");
    // An embedded tileset has no file of its own, so its image is relative to the map in scenes/.
    // With this path it has to resolve to the same tilesets/ground.png as the external ones.
    embedded.replace(embedded.find("ground.png"), 10, "../tilesets/ground.png");
    struct Case {
        const char* what;
        std::string file, text;
        float x, y;  // where the grid's top-left corner lands
    };
    // 2147483650 is 2^31 + 2: gid 2 with the top bit set, which marks a horizontal flip. In the
    // chunk cases the two 2 x 1 chunks join into one 2 x 2 grid whose corner is at cell (-1, 2).
    // The 16 px offset moves it one cell right, so x = (-16 + 16) / 16 = 0 and y = (96 - 32) / 16
    // = 4. The other layers start at the map's top-left corner, (0, 6).
    const std::vector<Case> cases = {
        {"csv", "T.tmj", SceneFixture::map(R"({"id": 1, "name": "G", "type": "tilelayer", "width": 2, "height": 2, "data": [2, 0, 0, 2147483650]})", ts), 0, 6},
        {"base64", "T.tmj", SceneFixture::map(jsonBase64("", base64), ts), 0, 6},
        {"zlib", "T.tmj", SceneFixture::map(jsonBase64("zlib", zlib), ts), 0, 6},
        {"gzip", "T.tmj", SceneFixture::map(jsonBase64("gzip", gzip), ts), 0, 6},
        {"zstd", "T.tmj", SceneFixture::map(jsonBase64("zstd", zstd), ts), 0, 6},
        {"chunks", "T.tmj", SceneFixture::map(R"({"id": 1, "name": "G", "type": "tilelayer", "offsetx": 16, "chunks": [
            {"x": -1, "y": 2, "width": 2, "height": 1, "data": [2, 0]},
            {"x": -1, "y": 3, "width": 2, "height": 1, "data": [0, 2147483650]}]})", ts), 0, 4},
        {"TMX csv, TSX", "T.tmx", tmxLayer("<data encoding=\"csv\">\n2,0,\n0,2147483650\n</data>", tsx), 0, 6},
        {"TMX zlib, embedded", "T.tmx", tmxLayer("<data encoding=\"base64\" compression=\"zlib\">\n   " + zlib + "\n  </data>", embedded), 0, 6},
        {"TMX zstd, TSX", "T.tmx", tmxLayer("<data encoding=\"base64\" compression=\"zstd\">" + zstd + "</data>", tsx), 0, 6},
        {"TMX tile elements", "T.tmx", tmxLayer("<data><tile gid=\"2\"/><tile/><tile/><tile gid=\"2147483650\"/></data>", tsx), 0, 6},
        {"TMX chunks", "T.tmx", SceneFixture::tmx(tsx + R"(
 <layer id="1" name="G" width="2" height="2" offsetx="16">
  <data encoding="csv"><chunk x="-1" y="2" width="2" height="1">2,0</chunk><chunk x="-1" y="3" width="2" height="1">0,2147483650</chunk></data>
 </layer>)"), 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the layer and tileset of one encoding from being found
        // in the next.
        SceneFixture f;
        f.write("tilesets/ground.tsj", kTileset);
        f.write("tilesets/ground.tsx", kTilesetXml);
        f.write("scenes/" + c.file, c.text);
        scene::Report report;
        f.files->buildMap("scenes/" + c.file, f.engine->scene, report);
        ASSERT_TRUE(report.ok()) << report.summary();
        GameObject* g = f.engine->scene.find("G");
        ASSERT_NE(g, nullptr);
        auto* m = g->getComponent<Tilemap>();
        // Four cells also for the chunked maps: the grid spans just the chunks.
        ASSERT_EQ(m->cells().size(), 4u);
        EXPECT_EQ(m->width, 2);
        EXPECT_TRUE(m->solid(0, 0));
        // The flipped cell has to count as solid too, so the flip bit must be taken off before the
        // tile is looked up.
        EXPECT_TRUE(m->solid(1, 1));
        EXPECT_FALSE(m->solid(1, 0));
        EXPECT_EQ(m->at(1, 1).flags, Tilemap::kFlipH);
        EXPECT_EQ(m->tilesets.at(0).tileset->imagePath, "tilesets/ground.png");
        EXPECT_FLOAT_EQ(g->transform.position().x, c.x);
        EXPECT_FLOAT_EQ(g->transform.position().y, c.y);
    }
}

// A tile layer can carry behaviours of its own (a floor to drop through, a
// wall that fades), listed by class, with their fields addressed as usual.
TEST(SceneLoading, ATileLayerCarriesTheBehavioursItNames) {
    // The list of behaviours has spaces around its first name on purpose; they must not become
    // part of the class name.
    SceneFixture f;
    f.write("tilesets/ground.tsj", kTileset);
    f.write("scenes/T.tmj", SceneFixture::map(R"({"id": 1, "name": "Floor", "type": "tilelayer", "width": 1, "height": 1,
        "data": [2], "properties": [{"name": "collider", "type": "bool", "value": true},
                                    {"name": "behaviours", "type": "string", "value": " TestProp ,TestHero"},
                                    {"name": "TestProp.weight", "type": "float", "value": 4}]})",
                                              R"([{"firstgid": 1, "source": "../tilesets/ground.tsj"}])"));
    scene::Report report;
    f.files->buildMap("scenes/T.tmj", f.engine->scene, report);
    ASSERT_TRUE(report.ok()) << report.summary();
    GameObject* floor = f.engine->scene.find("Floor");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->getComponent<TestProp>(), nullptr);
    // A field of an added behaviour can be set only once the component exists, so the value 4
    // shows that the behaviours are added before the properties are applied.
    EXPECT_FLOAT_EQ(floor->getComponent<TestProp>()->weight, 4);
    EXPECT_NE(floor->getComponent<TestHero>(), nullptr);
}

// Tiled turns an object clockwise about its own origin (a rectangle's
// top-left corner); the copy stands at the turned rectangle's middle.
TEST(SceneLoading, TurnedRectangleIsPlacedAtItsMiddleAndCanBeAParent) {
    // The gate serves two checks: where a turned rectangle lands, and whether an object placed in
    // map coordinates keeps its place under a turned parent.
    SceneFixture f;
    f.write("scenes/R.tmj", SceneFixture::map(SceneFixture::objectLayer(
        R"({"id": 1, "name": "Gate", "x": 32, "y": 32, "width": 32, "height": 16, "rotation": 90},)" +
        SceneFixture::object(2, "", "Lamp", 16, 80, "[" + SceneFixture::prop("parent", "object", "1") + "]"))));
    scene::Report report;
    f.files->buildMap("scenes/R.tmj", f.engine->scene, report);
    ASSERT_TRUE(report.ok()) << report.summary();
    GameObject* gate = f.engine->scene.find("Gate");
    ASSERT_NE(gate, nullptr);
    // Middle at Tiled (32 - 8, 32 + 16) = (24, 48) px: world (1.5, (96 - 48) / 16).
    EXPECT_NEAR(gate->transform.position().x, 1.5f, 1e-5);
    EXPECT_NEAR(gate->transform.position().y, 3.0f, 1e-5);
    // Tiled's clockwise 90 becomes -90 here, because angles grow counter-clockwise when y points
    // up.
    EXPECT_NEAR(gate->transform.localEulerAngles().z, -90.0f, 1e-4);
    // Placed under the gate, where Tiled shows it.
    GameObject* lamp = gate->findChild("Lamp");
    ASSERT_NE(lamp, nullptr);
    // The lamp is at (16, 80) px, so its world place is (1, (96 - 80) / 16) = (1, 1). Taking that
    // as a local position would turn and shift it with the gate.
    EXPECT_NEAR(lamp->transform.position().x, 1.0f, 1e-5);
    EXPECT_NEAR(lamp->transform.position().y, 1.0f, 1e-5);
}

// Three copies of one prefab separate the sources of the size: the drawn rectangle, an explicit
// property, and the prefab itself.
TEST(SceneLoading, ARectangleSizesItsPrefabsBoxColliderUnlessAPropertySaysOtherwise) {
    SceneFixture f;
    f.write("prefabs/Zone.prefab.json", R"({"components": [{"type": "BoxCollider", "fields": {"size": [1, 1], "isTrigger": true}}]})");
    f.write("scenes/Z.tmj", SceneFixture::map(SceneFixture::objectLayer(
        R"({"id": 1, "name": "Pit", "type": "Zone", "x": 16, "y": 32, "width": 96, "height": 24},)"
        R"({"id": 2, "name": "Set", "type": "Zone", "x": 16, "y": 32, "width": 96, "height": 24,
            "properties": [{"name": "BoxCollider.size", "type": "string", "value": "[2, 3]"}]},)"
        R"({"id": 3, "name": "Dot", "type": "Zone", "x": 16, "y": 32, "point": true})")));
    scene::Report report;
    f.files->buildMap("scenes/Z.tmj", f.engine->scene, report);
    ASSERT_TRUE(report.ok()) << report.summary();
    // Reads the size through the type registry as JSON. An object that was not found gives a null
    // value, so the comparison fails with a message instead of crashing. The collider is taken as
    // the first component, which holds as long as Zone has no other before it.
    auto size = [&](const char* name) {
        GameObject* o = f.engine->scene.find(name);
        const Component* box = o ? o->components().front().get() : nullptr;
        return box ? TypeRegistry::instance().of(*box)->field("size")->get(*box) : Json();
    };
    EXPECT_EQ(size("Pit"), Json::array({6.0, 1.5})) << "96 x 24 px at 16 px a unit";
    // Same rectangle as Pit, but the property wins over the drawn 6 x 1.5.
    EXPECT_EQ(size("Set"), Json::array({2.0, 3.0}));
    EXPECT_EQ(size("Dot"), Json::array({1.0, 1.0})) << "a point keeps the prefab's size";
}

// Tiled writes an unset value back as an empty one, and often under another
// type (an empty colour comes back as an empty string): whatever the type, an
// empty value leaves the prefab's value. A class value holds only the
// members a designer changed; the others keep the field's own.
// TMX keeps six significant digits of a position in pixels; the loader snaps
// to a thousandth of a unit, so the full and the shortened number place an
// object at the same spot, and a rectangle's size alike.
TEST(SceneLoading, PositionsSnapToAThousandthOfAUnit) {
    // Without snapping, the middles would be near 2.6499999 and 2.6499969 units across. Both round
    // to 2.65, and both heights, near 4.43333, round to 4.433.
    SceneFixture f;
    f.write("prefabs/Zone.prefab.json", R"({"components": [{"type": "BoxCollider", "fields": {"size": [1, 1]}}]})");
    f.write("scenes/P.tmj", SceneFixture::map(SceneFixture::objectLayer(
        R"({"id": 1, "name": "Full", "type": "Zone", "x": 37.33333282470703, "y": 21.066666603088379, "width": 10.1333332, "height": 8},)"
        R"({"id": 2, "name": "Short", "type": "Zone", "x": 37.3333, "y": 21.0667, "width": 10.1333, "height": 8})")));
    scene::Report report;
    f.files->buildMap("scenes/P.tmj", f.engine->scene, report);
    ASSERT_TRUE(report.ok()) << report.summary();
    GameObject* full = f.engine->scene.find("Full");
    GameObject* shortened = f.engine->scene.find("Short");
    // Compared exactly and not within a tolerance: the two spellings must give the same number,
    // bit for bit.
    EXPECT_EQ(full->transform.position().x, shortened->transform.position().x);
    EXPECT_EQ(full->transform.position().y, shortened->transform.position().y);
    EXPECT_FLOAT_EQ(full->transform.position().x, 2.65f);  // (37.333 + 5.067) / 16, to a thousandth
    auto size = [](GameObject* o) {
        const Component& box = *o->components().front();
        return TypeRegistry::instance().of(box)->field("size")->get(box);
    };
    // The widths, 10.1333332 and 10.1333 px, both come to 0.633 units.
    EXPECT_EQ(size(full), size(shortened));
}

// The prefab sets each tested field to something other than a plain zero or blank, so a value that
// was wrongly overwritten shows up.
TEST(SceneLoading, EmptyValuesOfAnyTypeKeepThePrefabsValue) {
    SceneFixture f;
    f.write("notes/key.txt", "a key\n");
    f.write("prefabs/Arrow.prefab.json", R"({"components": [{"type": "TestProp"}]})");
    f.write("prefabs/Hero.prefab.json", R"({"components": [{"type": "TestHero", "fields": {"speed": 2, "lives": 3,
        "brave": true, "title": "Sir", "tint": "#ff00ff00", "offset": [5, 7], "arrow": {"prefab": "Arrow"},
        "note": "notes/key.txt"}}]})");
    using F = SceneFixture;
    // Some types differ from the field's own: lives is a number and tint a colour, but both arrive
    // here as strings. The class value has no members, and the object reference is 0, Tiled's id
    // for no object.
    const std::string empties = "[" + F::prop("speed", "float", "\"\"") + "," + F::prop("lives", "string", "\"\"") + "," +
                                F::prop("brave", "bool", "\"\"") + "," + F::prop("title", "string", "\"\"") + "," +
                                F::prop("tint", "string", "\"\"") + "," + F::prop("offset", "class", "{}") + "," +
                                F::prop("arrow", "object", "0") + "," + F::prop("note", "file", "\"\"") + "]";
    // The y member alone is given, so offset has to become (5, 9): x from the prefab and y from
    // the map.
    const std::string partial = "[" + F::prop("offset", "class", R"({"y": 9})") + "," + F::prop("tint", "color", "\"\"") +
                                "," + F::prop("arrow", "string", "\"null\"") + "]";
    f.write("scenes/E.tmj", F::map(F::objectLayer(F::object(1, "Hero", "Empty", 0, 0, empties) + "," +
                                                  F::object(2, "Hero", "Partial", 0, 0, partial))));
    scene::Report report;
    f.files->buildMap("scenes/E.tmj", f.engine->scene, report);
    ASSERT_TRUE(report.ok()) << report.summary();
    auto* empty = f.engine->scene.find("Empty")->getComponent<TestHero>();
    EXPECT_FLOAT_EQ(empty->speed, 2);
    EXPECT_EQ(empty->lives, 3);
    EXPECT_TRUE(empty->brave);
    EXPECT_EQ(empty->title, "Sir");
    EXPECT_FLOAT_EQ(empty->tint.g, 1);
    EXPECT_FLOAT_EQ(empty->offset.x, 5);
    EXPECT_FLOAT_EQ(empty->offset.y, 7);
    // An object id of 0 counts as unset and keeps the prefab's arrow; clearing it takes the text
    // null, as the other object shows.
    EXPECT_TRUE(empty->arrow);
    ASSERT_TRUE(empty->note);
    auto* partly = f.engine->scene.find("Partial")->getComponent<TestHero>();
    EXPECT_FLOAT_EQ(partly->offset.x, 5) << "a member Tiled did not save keeps the prefab's value";
    EXPECT_FLOAT_EQ(partly->offset.y, 9);
    EXPECT_FLOAT_EQ(partly->tint.g, 1);
    EXPECT_FALSE(partly->arrow) << "the text null clears a reference";
}

// Works on the template itself, with no map. Since a template is shared for the run, a change to
// it is seen by copies made afterwards but not by those already made.
TEST(SceneLoading, TemplatesStayAndSwitchingOneOffAffectsLaterCopies) {
    SceneFixture f;
    writePrefabs(f);
    scene::Report report;
    GameObject* coin = f.files->prefabs().get("Coin", report);
    ASSERT_TRUE(report.ok()) << report.summary();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(f.files->prefabs().get("Coin", report), coin);  // built once per run
    GameObject& first = f.engine->scene.instantiate(*coin);
    // Done between the two copies, so that the first is taken from an active template and the
    // second from an inactive one.
    coin->setActive(false);
    GameObject& second = f.engine->scene.instantiate(*coin);
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(second.tag, "Coin");
}

// Two tickers start in the first scene and one of them is marked to be kept, so the counts of
// routines, destroyed components and ticks each tell the two apart.
TEST(SceneLoading, ReplacingTheSceneEndsOldObjectsAndTheirRoutinesButKeepsKeptOnes) {
    SceneFixture f;
    f.write("prefabs/Ticker.prefab.json", R"({"components": [{"type": "TestTicker"}]})");
    using F = SceneFixture;
    f.write("scenes/One.tmj", F::map(F::objectLayer(F::object(1, "Ticker", "Old", 0, 0) + "," + F::object(2, "Ticker", "Kept", 0, 0))));
    f.write("scenes/Two.tmj", F::map(F::objectLayer(F::object(1, "", "New", 0, 0))));
    f.write("scenes/scenes.json", R"({"scenes": [{"name": "One"}, {"name": "Two"}]})");
    ASSERT_TRUE(f.files->install());
    Engine& e = *f.engine;
    ASSERT_TRUE(e.scenes.loadNow(e, "One")) << e.scenes.lastError();
    // Handles and not plain pointers: a handle tests false once its object is gone, while a
    // pointer to the destroyed object could not be checked.
    Handle<GameObject> old(e.scene.find("Old")), kept(e.scene.find("Kept"));
    e.scene.keepAcrossLoads(*kept);
    // The counter is static and shared by tests in the same process, so it is reset before the
    // part that is measured.
    TestTicker::destroyed = 0;
    e.frame(1 / 60.0f);
    // The first frame has both tickers' routines running, one for each object.
    EXPECT_EQ(e.scene.routineCount(), 2u);

    // Asks for the scene by its place in scenes.json, counted from 0, so 1 is Two. The outcome is
    // checked after the next frame, unlike with loadNow.
    ASSERT_TRUE(e.scenes.load(1));
    e.frame(1 / 60.0f);
    EXPECT_FALSE(old);
    // Old's component alone was destroyed; a count of 2 would mean that Kept was lost too.
    EXPECT_EQ(TestTicker::destroyed, 1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(e.scene.routineCount(), 1u);  // only the kept object's routine goes on
    EXPECT_NE(e.scene.find("New"), nullptr);
    EXPECT_EQ(e.scenes.activeName(), "Two");
    EXPECT_EQ(e.scenes.activeBuildIndex(), 1);
    const int ticks = TestTicker::ticks;
    e.frame(1 / 60.0f);
    // The tick count is shared as well, so a rise of exactly one in a frame means that a single
    // ticker still runs, and runs once.
    EXPECT_EQ(TestTicker::ticks, ticks + 1);
}

}  // namespace
}  // namespace canopy::test

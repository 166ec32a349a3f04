#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/runner/dump.h"
#include "engine/scene/scene_fixture.h"
#include "engine/tiles/tilemap.h"
#include "support/harness.h"

namespace canopy::test {
namespace {

namespace fs = std::filesystem;

// The tiles of every tile layer by the world cell they cover, in place of the
// layer's grid and position: an infinite map's grid is the bounding box of
// its chunks, not the map's size, so only where each tile lands compares.
void replaceGridsByTiles(const Engine& engine, Json& dump) {
    std::map<std::string, Json> tilesByPath;
    for (auto& o : engine.scene.objects()) {
        const auto* map = o->getComponent<Tilemap>();
        if (!map) continue;
        Json tiles = Json::object();
        const Vec3 at = o->transform.position();
        const long left = std::lround(at.x / map->cellWidth), top = std::lround(at.y / map->cellHeight);
        for (int row = 0; row < map->height; ++row)
            for (int col = 0; col < map->width; ++col)
                if (const std::uint32_t gid = map->gid(col, row))
                    tiles[std::to_string(left + col) + "," + std::to_string(top - row)] = gid;
        tilesByPath[dumpObject(*o)["path"].get<std::string>()] = std::move(tiles);
    }
    for (Json& o : dump["objects"]) {
        auto it = tilesByPath.find(o["path"].get<std::string>());
        if (it == tilesByPath.end()) continue;
        o.erase("position");
        o.erase("localPosition");
        for (Json& c : o["components"])
            if (c["type"] == "Tilemap") c["fields"] = it->second;
    }
}

// Every map Tiled itself saved from the Sandbox and from a map with every
// property type (tests/fixtures/tiled, remade by tools/tiled/make_fixtures.sh):
// TMX and JSON, CSV and Base64 tile data plain or zlib, gzip or zstd
// compressed, the tileset external (.tsx) or embedded, fixed or infinite.
// Each builds the very scene its source builds.
// The game's assets with the Tiled fixtures over them, in the fixture's folder;
// returns the fixtures' folder.
fs::path withTiledFixtures(const SceneFixture& f) {
    const fs::path source = CANOPY_SOURCE_DIR;
    const fs::path assets = f.folder.path() / "assets";
    fs::remove_all(assets);
    fs::copy(source / "assets", assets, fs::copy_options::recursive);
    const fs::path fixtures = source / "tests/fixtures/tiled";
    for (const char* folder : {"prefabs", "notes", "scenes", "tilesets"})
        fs::copy(fixtures / folder, assets / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The sources the fixtures were saved from (the Sandbox as it was then).
    for (const char* map : {"Sandbox.tmj", "Props.tmx"})
        fs::copy_file(fixtures / "source" / map, assets / "scenes" / map, fs::copy_options::overwrite_existing);
    return fixtures;
}

TEST(SceneFormats, EveryFormatTiledSavesGivesTheSameScene) {
    SceneFixture f;
    const fs::path fixtures = withTiledFixtures(f);

    auto build = [&](const std::string& file) {
        f.restart();
        EXPECT_TRUE(f.files->install());
        scene::Report report;
        f.files->buildMap(file, f.engine->scene, report);
        EXPECT_TRUE(report.ok()) << file << ": " << report.summary();
        Json dump = dumpScene(*f.engine);
        replaceGridsByTiles(*f.engine, dump);
        return dump;
    };
    LogCapture quiet;
    for (const std::string map : {"Sandbox", "Props"}) {
        SCOPED_TRACE(map);
        const Json reference = build(map == "Sandbox" ? "scenes/Sandbox.tmj" : "scenes/Props.tmx");
        ASSERT_GT(reference["objects"].size(), 5u);
        if (map == "Props") {
            // What the source says reaches the fields (a class member left out keeps the prefab's).
            for (const Json& o : reference["objects"])
                if (o["name"] == "Hero") {
                    const Json& hero = o["components"][0]["fields"];
                    EXPECT_EQ(hero["offset"], Json::array({1.5, 7.0}));
                    EXPECT_EQ(hero["title"], "Sir\nLancelot");
                    EXPECT_EQ(hero["steps"], Json::array({7, 8}));
                    EXPECT_EQ(hero["arrow"], "PropsCoin");
                } else if (o["name"] == "Defaults") {
                    EXPECT_EQ(o["components"][0]["fields"]["offset"], Json::array({5.0, 7.0}));
                    EXPECT_EQ(o["components"][0]["fields"]["speed"], 2.0);
                }
        }
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(fixtures / "scenes"))
            if (entry.path().filename().string().starts_with(map + ".")) copies.push_back(entry.path().filename().string());
        std::sort(copies.begin(), copies.end());
        EXPECT_EQ(copies.size(), 11u) << "seven layouts as TMX, four as JSON";
        for (const std::string& copy : copies) {
            const Json dump = build("scenes/" + copy);
            const Json diff = Json::diff(reference, dump);
            EXPECT_TRUE(diff.empty()) << copy << " differs from its source: " << diff.dump().substr(0, 600);
        }
    }
}

// A map loaded again in the same run is built from what its first load read
// (the document, its tile grids, its objects' keys and properties, texts
// read as JSON), and must build the very scene a first load builds: every
// object, component and field. The maps hold every kind of property, a
// JSON text, numbered elements, class values that keep members as the
// prefab has them, and a parent.
TEST(SceneFormats, AMapLoadedAgainBuildsTheSameScene) {
    SceneFixture f;
    withTiledFixtures(f);
    LogCapture quiet;
    for (const std::string file : {"scenes/Sandbox.tmj", "scenes/Props.tmx", "scenes/Props.csv.tmj"}) {
        SCOPED_TRACE(file);
        f.restart();
        ASSERT_TRUE(f.files->install());
        std::vector<Json> dumps;
        for (int load = 0; load < 3; ++load) {
            f.engine->scene.clear(false);
            scene::Report report;
            f.files->buildMap(file, f.engine->scene, report);
            EXPECT_TRUE(report.ok()) << report.summary();
            dumps.push_back(dumpScene(*f.engine));
        }
        ASSERT_GT(dumps[0]["objects"].size(), 5u);
        for (int load = 1; load < 3; ++load)
            EXPECT_TRUE(Json::diff(dumps[0], dumps[load]).empty())
                << "load " << load + 1 << " differs from the first: " << Json::diff(dumps[0], dumps[load]).dump().substr(0, 600);
    }
}

}  // namespace
}  // namespace canopy::test

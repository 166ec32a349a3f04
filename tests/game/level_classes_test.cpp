// Which of the game's classes each level and each menu scene uses, read
// from the maps: the components of every object a scene places, and of the
// prefabs those objects spawn (an arrow, a drop, a particle). A class that
// others are built on is used wherever one of them is placed (the bar
// display under the life and mana bars). Until the
// levels are all drawn, the classes no scene places yet are listed here by
// name, and the list can only shrink: a class in neither a scene nor the
// list fails, and so does a listed class that a scene now places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/runner/options.h"
#include "app/setup.h"
#include "support/harness.h"
#include "temp_folder.h"

using namespace canopy;
namespace fs = std::filesystem;

namespace {

// Behaviours no level places yet. Take a name out once a level places it
// (one a line, so that two levels placing two of them do not clash).
const std::set<std::string> kNotYetPlaced = {};

// The other hero controllers live only in their hero rooms: the enemies,
// pickups and the game manager look for the one hero class, so on a level
// such a hero would collect no coins and take no damage. No level may place
// them, and they are not waited for.
const std::set<std::string> kHeroRoomsOnly = {"Player2", "Player3", "PlayerBackup"};

// Classes whose only sensible home is a hero room, each checked there, and
// kept out of the levels. The mana counter takes a point on every press of
// Space, the level hero's jump key, and writes the one mana bar: beside the
// level hero the bar would show a wrong figure on every jump. The Player3
// hero jumps with the up arrow and has no mana, so its room lends the bar to
// the counter.
const std::map<std::string, std::string> kHeroRoomClasses = {{"ManaArrow", "Player3Test"}};

// Scenes for trying things out, not met by a player.
const std::set<std::string> kTryOut = {"Sandbox",     "Playground",  "Bestiary",        "Player2Test",
                                        "Player3Test", "PlayerBackupTest", "Empty"};

// The behaviours reflected in the game's folders.
std::set<std::string> gameBehaviours() {
    std::set<std::string> out;
    const std::regex reflect(R"(CANOPY_REFLECT\((\w+)\))");
    for (const char* folder : {"game", "player", "enemies", "world", "ui"}) {
        const fs::path dir = fs::path(CANOPY_SOURCE_DIR) / "src" / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (std::sregex_iterator m(text.begin(), text.end(), reflect), end; m != end; ++m) {
                const std::string name = (*m)[1];
                const TypeInfo* t = TypeRegistry::instance().find(name);
                if (!t || !t->create) continue;
                if (dynamic_cast<Behaviour*>(t->create().get())) out.insert(name);
            }
        }
    }
    return out;
}

// The classes on `object`, its children and every object their fields refer to.
void collect(const GameObject& object, std::set<const GameObject*>& seen, std::set<std::string>& classes) {
    if (!seen.insert(&object).second) return;
    for (const auto& c : object.components()) {
        const TypeInfo* t = TypeRegistry::instance().of(*c);
        if (!t) continue;
        for (const TypeInfo* b = t; b; b = b->base()) classes.insert(b->name);
        for (const FieldInfo* f : t->allFields()) {
            if (!f->remap) continue;
            std::vector<GameObject*> refs;
            // Reads the references without changing them.
            f->remap(*c, [&](GameObject* g) {
                if (g) refs.push_back(g);
                return g;
            });
            for (GameObject* g : refs) collect(*g, seen, classes);
        }
    }
    for (const Transform* child : object.transform.children()) collect(child->gameObject(), seen, classes);
}

}  // namespace

TEST(LevelClasses, EveryClassOfTheGameIsPlacedInALevelOrListedAsNotYet) {
    canopy::testing::TempFolder data;
    test::LogCapture quiet;
    Engine engine{EngineConfig{.headless = true, .assetsDir = std::string(CANOPY_SOURCE_DIR) + "/assets",
                               .dataDir = data.path()}};
    RunOptions options;
    options.headless = true;
    gameHooks().setup(engine, options);

    std::map<std::string, std::set<std::string>> byLevel;
    std::set<std::string> placed;
    for (const std::string& scene : engine.scenes.sceneList()) {
        // The menus, the level select and the shop count with the levels (their
        // classes live there); the scenes for trying things out do not.
        if (kTryOut.contains(scene) || !engine.scenes.available(scene)) continue;
        ASSERT_TRUE(engine.scenes.loadNow(engine, scene)) << scene;
        std::set<const GameObject*> seen;
        std::set<std::string>& classes = byLevel[scene];
        for (const auto& o : engine.scene.objects()) collect(*o, seen, classes);
        placed.insert(classes.begin(), classes.end());
    }
    ASSERT_TRUE(byLevel.contains("Level01")) << "no level is drawn";

    const std::set<std::string> game = gameBehaviours();
    ASSERT_FALSE(game.empty());
    std::string report;
    for (auto& [level, classes] : byLevel) {
        report += level + ":";
        for (const std::string& c : classes)
            if (game.contains(c)) report += " " + c;
        report += "\n";
    }
    for (const std::string& c : game) {
        if (kHeroRoomsOnly.contains(c) || kHeroRoomClasses.contains(c)) {
            EXPECT_FALSE(placed.contains(c)) << c << " belongs in its hero room, not in a level\n" << report;
            continue;
        }
        EXPECT_TRUE(placed.contains(c) || kNotYetPlaced.contains(c))
            << c << " is placed in no level and not listed as not placed yet\n" << report;
        EXPECT_FALSE(placed.contains(c) && kNotYetPlaced.contains(c))
            << c << " is placed now: take it out of kNotYetPlaced in tests/game/level_classes_test.cpp\n" << report;
    }
    for (const auto& [c, room] : kHeroRoomClasses) {
        EXPECT_TRUE(game.contains(c)) << c << " is listed but is no behaviour of the game";
        ASSERT_TRUE(engine.scenes.loadNow(engine, room)) << room;
        std::set<const GameObject*> seen;
        std::set<std::string> classes;
        for (const auto& o : engine.scene.objects()) collect(*o, seen, classes);
        EXPECT_TRUE(classes.contains(c)) << c << " is not in its room " << room;
    }
    for (const std::string& c : kNotYetPlaced)
        EXPECT_TRUE(game.contains(c)) << c << " is listed but is no behaviour of the game";
    for (const std::string& c : kHeroRoomsOnly)
        EXPECT_TRUE(game.contains(c)) << c << " is listed but is no behaviour of the game";
    std::cout << report;
}

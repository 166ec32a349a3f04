// The Bestiary played through the real binary with tools/demo's script: the
// hero punches the template snake to death on its ledge; the other enemies,
// one of each class, are still about.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

TEST(BestiaryScenario, TheScriptedRunKillsTheTemplateSnakeAndItsLootLands) {
    const fs::path dir = fs::temp_directory_path() / ("canopy-bestiary-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --scene Bestiary --seconds 8 --data-dir " + (dir / "data").string() +
                            " --input " + CANOPY_SOURCE_DIR + "/tools/demo/bestiary_run.txt --dump " + dump.string() +
                            " 2>" + (dir / "err.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    std::set<std::string> classes;
    int onLedge = 0, coins = -1;
    for (auto& o : j["objects"]) {
        for (auto& c : o["components"]) {
            classes.insert(c["type"].get<std::string>());
            if (c["type"] == "GameManager") coins = c["fields"]["coins"];
        }
        const float x = o["position"][0], y = o["position"][1];
        if ((o["tag"] == "Coin" || o["tag"] == "HP") && x > 8 && x < 18 && y > 6 && y < 7) ++onLedge;
    }
    EXPECT_FALSE(classes.contains("Snake")) << "the template snake is dead";
    for (const char* cls : {"SnakeLVL2", "EnemyFollow", "EnemyController", "Tatu", "Enemy2", "EnemyPort", "EnemyTrigger",
                            "PorcoEspinho", "SnakeUpDown", "Skeleton", "Capivara", "Monkey", "PortPirate", "MonkeyWhite",
                            "ProjectParabole", "Tucano", "Ghost", "DragonEnemy"})
        EXPECT_TRUE(classes.contains(cls)) << cls;
    EXPECT_GE(onLedge + coins, 1) << "its loot lies on the ledge or was picked up";
    fs::remove_all(dir);
}

// The boss fight played through the real binary in the Arena with
// tools/demo's script: the hero punches the snake boss to death, falls
// through the arena's floor as it gives way, and the level closes: saved,
// the level-complete panel shown and the closing fade played to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "temp_folder.h"

namespace fs = std::filesystem;

TEST(ArenaScenario, BeatingTheBossEndsTheLevelWithTheClosingFade) {
    canopy::testing::TempFolder dir;
    const fs::path dump = dir.path() / "dump.json", trace = dir.path() / "trace.jsonl";
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --scene Arena --seconds 12 --data-dir " + (dir.path() / "data").string() +
                            " --input " + CANOPY_SOURCE_DIR + "/tools/demo/arena_run.txt --dump " + dump.string() +
                            " --trace " + trace.string() + " --watch SnakeBoss --watch ChaoColisaoBoss 2>" +
                            (dir.path() / "err.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    // When the boss and the arena's floor were last seen.
    double bossGone = -1, floorGone = -1;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto t = nlohmann::json::parse(line);
        if (bossGone < 0 && t["watch"]["SnakeBoss"].is_null()) bossGone = t["time"];
        if (floorGone < 0 && t["watch"]["ChaoColisaoBoss"].is_null()) floorGone = t["time"];
    }
    ASSERT_GT(bossGone, 0) << "the boss was beaten";
    EXPECT_NEAR(floorGone - bossGone, 1.05 - 0.2, 0.05) << "the floor fades for 1.05 s from the death, the boss goes at 0.2 s";

    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : j["objects"]) byPath[o["path"]] = o;
    ASSERT_TRUE(byPath.contains("Player"));
    const auto& hero = byPath["Player"];
    EXPECT_LT(hero["position"][1].get<double>(), 4.0) << "it fell through to the lower floor";
    for (auto& c : hero["components"])
        if (c["type"] == "Player") {
            EXPECT_GT(c["fields"]["health"].get<int>(), 0) << "and lived";
        }
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "saveGame.dat")) << "saved";
    EXPECT_TRUE(byPath.at("LevelComplete/CompletePanel")["active"].get<bool>()) << "the level-complete panel";
    EXPECT_TRUE(byPath.at("WinCanvas/YouWinText")["active"].get<bool>()) << "shown by the fade's last frame";
}

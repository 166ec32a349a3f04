// The Sandbox level played through the real binary with the scripted run of
// tools/demo: the hero crosses the gap with an air jump and shoots an arrow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

TEST(SandboxScenario, TheScriptedRunCrossesTheGapAndSpendsOneManaPoint) {
    const fs::path dir = fs::temp_directory_path() / ("canopy-sandbox-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path dump = dir / "dump.json";
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --scene Sandbox --seconds 6 --data-dir " + (dir / "data").string() +
                            " --input " + CANOPY_SOURCE_DIR + "/tools/demo/sandbox_run.txt --dump " + dump.string() +
                            " 2>" + (dir / "err.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    const nlohmann::json* hero = nullptr;
    for (auto& o : j["objects"])
        if (o["name"] == "Player") hero = &o;
    ASSERT_NE(hero, nullptr);
    const float x = (*hero)["position"][0], y = (*hero)["position"][1];
    EXPECT_GT(x, 26.0f) << "past the gap";
    EXPECT_GT(y, 6.0f) << "standing on the far side";
    for (auto& c : (*hero)["components"])
        if (c["type"] == "Player") {
            EXPECT_EQ(c["fields"]["mana"], 4);
            EXPECT_EQ(c["fields"]["isAlive"], true);
        }
    fs::remove_all(dir);
}

// Each room of the other hero controllers played through the real binary
// with a scripted run: the variant prefab carries its controller, its punch
// objects break the box in front of the hero, and it runs and jumps from
// its own inputs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
struct RoomRun {
    const char* scene;
    const char* controller;
    const char* script;
    float minX, maxX, minY;  // where the hero is at the end
};

json play(const fs::path& dir, const RoomRun& r) {
    const fs::path input = dir / "input.txt", dump = dir / "dump.json";
    std::ofstream(input) << r.script;
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --scene " + r.scene + " --frames 150 --data-dir " + (dir / "data").string() +
                            " --input " + input.string() + " --dump " + dump.string() + " 2>" + (dir / "err.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    return json::parse(in);
}
}  // namespace

TEST(ControllerRoomsScenario, EachVariantPunchesTheBoxApartAndMovesOnItsOwnInputs) {
    const RoomRun runs[] = {
        // Player2 has no input to run or jump: it only punches while Fire1 is held.
        {"Player2Test", "Player2", "0 down LeftControl\n70 up LeftControl\n", 2.9f, 3.1f, 4.9f},
        {"Player3Test", "Player3", "0 tap Down\n25 tap Down\n50 tap Down\n80 down Right\n120 tap Up\n", 6, 11, 5.5f},
        // A quarter stick to the left: a quarter of the speed, away from the box's loot.
        {"PlayerBackupTest", "PlayerBackup", "0 down LeftControl\n70 up LeftControl\n80 stick -0.25\n120 tap Space\n", 1.1f, 1.4f, 5.5f},
    };
    const fs::path dir = fs::temp_directory_path() / ("canopy-controllers-" + std::to_string(::getpid()));
    for (const RoomRun& r : runs) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const json dump = play(dir, r);
        const json* hero = nullptr;
        int boxesNearHero = 0;
        for (auto& o : dump["objects"]) {
            if (o["name"] == "Player") hero = &o;
            for (auto& c : o["components"])
                if (c["type"] == "BoxDestrutivel" && o["position"][0].get<float>() < 10) ++boxesNearHero;
        }
        ASSERT_NE(hero, nullptr) << r.scene;
        bool carries = false, carriesPlayer = false;
        for (auto& c : (*hero)["components"]) {
            carries = carries || c["type"] == r.controller;
            carriesPlayer = carriesPlayer || c["type"] == "Player";
        }
        EXPECT_TRUE(carries) << r.scene;
        EXPECT_FALSE(carriesPlayer) << r.scene << ": the variant replaces Player";
        EXPECT_EQ(boxesNearHero, 0) << r.scene << ": three punches break the box";
        EXPECT_GE((*hero)["position"][0].get<float>(), r.minX) << r.scene;
        EXPECT_LE((*hero)["position"][0].get<float>(), r.maxX) << r.scene;
        EXPECT_GE((*hero)["position"][1].get<float>(), r.minY) << r.scene;
    }
    fs::remove_all(dir);
}

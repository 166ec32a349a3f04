// The Playground's drop-through floor with the real hero, HUD and map: the
// down button shows while the hero stands on the planks, and the down arrow
// drops the hero to the ground.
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
json dumpAfter(const fs::path& dir, int frames, const std::string& script) {
    const fs::path input = dir / "input.txt", dump = dir / "dump.json";
    std::ofstream(input) << script;
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --assets " + (dir / "assets").string() + " --scene Playground --frames " +
                            std::to_string(frames) + " --data-dir " + (dir / "data").string() + " --input " +
                            input.string() + " --dump " + dump.string() + " 2>" + (dir / "err.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    return json::parse(in);
}

const json* object(const json& dump, const std::string& name) {
    for (auto& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

bool componentOn(const json& o, const std::string& type) {
    for (auto& c : o["components"])
        if (c["type"] == type) return c["enabled"];
    return false;
}
}  // namespace

TEST(PlaygroundScenario, TheDownButtonShowsOnTheDropFloorForTouchAndTheDownArrowDropsTheHero) {
    const fs::path dir = fs::temp_directory_path() / ("canopy-playground-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::copy(fs::path(CANOPY_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
    // The hero starts above the planks instead of at the strip's start.
    const fs::path map = dir / "assets" / "scenes" / "Playground.tmj";
    json tmj = json::parse(std::ifstream(map));
    for (auto& layer : tmj["layers"])
        if (layer.contains("objects"))
            for (auto& o : layer["objects"])
                if (o["name"] == "GameManager")
                    o["properties"] = json::parse(R"([{"name": "lastCheckPoint", "type": "string", "value": "[25, 8.2]"}])");
    std::ofstream(map) << tmj.dump();

    const json keysOnly = dumpAfter(dir, 60, "");
    ASSERT_NE(object(keysOnly, "Player"), nullptr);
    EXPECT_NEAR((*object(keysOnly, "Player"))["position"][1].get<float>(), 8.0f, 0.1f) << "on the planks";
    EXPECT_FALSE(componentOn(*object(keysOnly, "ButtonDown"), "UIImage")) << "no finger seen: no touch buttons";

    // A finger in the middle of the screen, on nothing.
    const std::string touched = "1 touch down 1 640 360\n2 touch up 1\n";
    const json standing = dumpAfter(dir, 60, touched);
    EXPECT_TRUE(componentOn(*object(standing, "ButtonDown"), "UIImage")) << "the down button shows";

    const json dropped = dumpAfter(dir, 110, touched + "70 tap Down\n");
    EXPECT_NEAR((*object(dropped, "Player"))["position"][1].get<float>(), 5.0f, 0.1f) << "on the ground below";
    EXPECT_FALSE(componentOn(*object(dropped, "ButtonDown"), "UIImage")) << "hidden again";
    fs::remove_all(dir);
}

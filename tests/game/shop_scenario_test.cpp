// The Shop scene played through the real binary: a tap and the joystick buy
// the first life and mana upgrades, the purchases are saved, and the next level's hero
// starts with them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/save/save_file.h"

namespace fs = std::filesystem;

namespace {
nlohmann::json runScene(const fs::path& dir, const std::string& scene, const std::string& script, int frames = 30) {
    const fs::path input = dir / (scene + ".txt");
    std::ofstream(input) << script;
    const fs::path dump = dir / (scene + ".json");
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --scene " + scene + " --frames " + std::to_string(frames) + " --data-dir " + (dir / "data").string() +
                            " --input " + input.string() + " --dump " + dump.string() + " 2>" +
                            (dir / (scene + ".err")).string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dump);
    return nlohmann::json::parse(in);
}

const nlohmann::json* fields(const nlohmann::json& dump, const std::string& object, const std::string& type) {
    for (auto& o : dump["objects"])
        if (o["name"] == object)
            for (auto& c : o["components"])
                if (c["type"] == type) return &c["fields"];
    return nullptr;
}
}  // namespace

TEST(ShopScenario, TapsBuyTheFirstOffersTheSaveKeepsThemAndTheNextLevelsHeroHasThem) {
    const fs::path dir = fs::temp_directory_path() / ("canopy-shop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    ASSERT_TRUE(canopy::save::saveGameManagerFile(canopy::save::gameManagerSavePath((dir / "data").string()),
                                                  {1000, 0, std::nullopt, 0, 0})
                    .ok);
    // The life offer, then the mana offer, at their places on a 1280 x 720 screen.
    const auto shop = runScene(dir, "Shop",
                               "5 touch down 1 410 380\n6 touch up 1\n"
                               "12 touch down 1 870 380\n13 touch up 1\n");
    const auto* gm = fields(shop, "GameManager", "GameManager");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ((*gm)["healts"], 1);
    EXPECT_EQ((*gm)["mana"], 0) << "500 coins left are too few for the mana offer";
    EXPECT_EQ((*gm)["coins"], 500);
    bool nextLifeShown = false;
    for (auto& o : shop["objects"]) nextLifeShown = nextLifeShown || (o["name"] == "Life2" && o["active"] == true);
    EXPECT_TRUE(nextLifeShown) << "the shop moved on to the next life offer";

    const auto saved = canopy::save::loadGameManagerFile(canopy::save::gameManagerSavePath((dir / "data").string()));
    ASSERT_EQ(saved.status, canopy::save::LoadStatus::loaded);
    EXPECT_EQ(saved.data->healts, 1);
    EXPECT_EQ(saved.data->coins, 500);

    // More coins gathered in a level, then back to the shop for the mana.
    auto more = *saved.data;
    more.coins = 700;
    ASSERT_TRUE(canopy::save::saveGameManagerFile(canopy::save::gameManagerSavePath((dir / "data").string()), more).ok);
    // This time with the joystick: the pad moves the focus to the mana offer, south buys it.
    const auto again = runScene(dir, "Shop", "3 tap Joy11\n6 tap Joy11\n9 tap Joy0\n");
    EXPECT_EQ((*fields(again, "GameManager", "GameManager"))["mana"], 1);

    // Back to the level select with the keyboard: down from the offers to "Back", Return;
    // the shop fades the button away for a second first.
    const auto back = runScene(dir, "Shop", "3 tap Down\n6 tap Down\n9 tap Return\n", 90);
    EXPECT_EQ(back["scene"], "SelectLevel");

    const auto level = runScene(dir, "Sandbox", "");
    const auto* hero = fields(level, "Player", "Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ((*hero)["health"], 4);
    EXPECT_EQ((*hero)["mana"], 6);
    fs::remove_all(dir);
}

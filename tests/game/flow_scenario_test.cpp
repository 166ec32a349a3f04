// The menus played through the real binary and the real scenes: clicks at
// the buttons' places go from the main menu through the level select into
// Level01, pause it and go back by the pause panel; and the whole way round,
// with a run to Level01's end that unlocks level 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Frame {
    std::string scene;
    double time = 0;
};

std::vector<Frame> readTrace(const fs::path& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        frames.push_back({j["scene"].get<std::string>(), j["time"].get<double>()});
    }
    return frames;
}

std::string run(const canopy::testing::TempFolder& dir, const std::string& script, double seconds,
                const std::string& extra = "") {
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + CANOPY_BINARY +
                            " --headless --seconds " + std::to_string(seconds) + " --data-dir " +
                            (dir.path() / "data").string() + " --input " + CANOPY_SOURCE_DIR + "/tools/demo/" +
                            script + " --trace " + (dir.path() / "trace.jsonl").string() + " " + extra + " 2>" +
                            (dir.path() / "err.txt").string();
    return std::system(cmd.c_str()) == 0 ? "" : "the run failed: " + cmd;
}

std::string preferences(const canopy::testing::TempFolder& dir) {
    std::ifstream in(dir.path() / "data" / "preferences.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scenes in the order they were shown, each with its first frame.
std::vector<std::pair<std::string, size_t>> visits(const std::vector<Frame>& frames) {
    std::vector<std::pair<std::string, size_t>> out;
    for (size_t i = 0; i < frames.size(); ++i)
        if (out.empty() || out.back().first != frames[i].scene) out.emplace_back(frames[i].scene, i);
    return out;
}

}  // namespace

TEST(FlowScenario, ClicksGoFromTheMenuIntoALevelAndBackByThePauseMenu) {
    canopy::testing::TempFolder dir;
    ASSERT_EQ(run(dir, "flow_run.txt", 6), "");
    const auto frames = readTrace(dir.path() / "trace.jsonl");
    const auto shown = visits(frames);
    std::vector<std::string> names;
    for (auto& [name, first] : shown) names.push_back(name);
    ASSERT_EQ(names, (std::vector<std::string>{"Menu", "SelectLevel", "Level01", "SelectLevel"}))
        << "the game starts at the menu, with no --scene";
    // Each scene change comes a second after its click (frames at 60 per second).
    EXPECT_NEAR(static_cast<double>(shown[1].second), 11 + 60, 3);
    EXPECT_NEAR(static_cast<double>(shown[2].second), 101 + 60, 3);
    // Paused from the pause button's click until "Level select" restarts the clock.
    EXPECT_EQ(frames[230].time, frames[248].time) << "the game's clock stands while paused";
    EXPECT_GT(frames[260].time, frames[252].time);
    EXPECT_NEAR(static_cast<double>(shown[3].second), 251 + 60, 3);

    EXPECT_NE(preferences(dir).find("thelevel\t1\n"), std::string::npos) << "level 1 was entered from the level select";
}

TEST(FlowScenario, FinishingLevel01FromTheLevelSelectUnlocksLevelTwo) {
    canopy::testing::TempFolder dir;
    const fs::path dump = dir.path() / "dump.json";
    ASSERT_EQ(run(dir, "flow_level01.txt", 100, "--dump " + dump.string()), "");
    std::vector<std::string> names;
    for (auto& [name, first] : visits(readTrace(dir.path() / "trace.jsonl"))) names.push_back(name);
    ASSERT_EQ(names, (std::vector<std::string>{"Menu", "SelectLevel", "Level01", "SelectLevel"}))
        << "the hero reached the end marker and the panel's button was pressed";
    EXPECT_NE(preferences(dir).find("level\t2\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "data" / "saveGame.dat")) << "the end of the level saves";
    std::ifstream in(dump);
    const auto j = nlohmann::json::parse(in);
    std::map<std::string, bool> locks;
    for (auto& o : j["objects"])
        if (o["name"].get<std::string>().rfind("Lock", 0) == 0) locks[o["name"]] = o["active"];
    EXPECT_FALSE(locks.at("Lock2")) << "level 2's cover is gone";
    EXPECT_TRUE(locks.at("Lock3"));
}

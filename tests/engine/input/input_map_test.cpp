#include <gtest/gtest.h>

#include <fstream>

#include "app/setup.h"
#include "engine/settings/settings.h"
#include "support/harness.h"
#include "temp_folder.h"

namespace canopy {
namespace {

TEST(InputMap, TheGamesMapIsTheWholeOfItsControls) {
    // An engine on its own knows no action: every key passes as itself.
    Engine bare;
    EXPECT_TRUE(bare.input.bindings().buttons.empty());
    EXPECT_TRUE(bare.input.remap().keys.empty());

    const InputMap& map = test::gameInputMapForTests();
    for (const char* action : {"Jump", "Fire1", "Drop", "Pause"}) EXPECT_TRUE(map.bindings.buttons.contains(action)) << action;
    EXPECT_EQ(map.actionOf(KeyCode::Space), "Jump");
    EXPECT_EQ(map.actionOfButton(1), "Jump");
    EXPECT_EQ(map.actionOf(KeyCode::A), "");
    // The settings of a new player are the map's, each key to itself.
    const Settings s = defaultSettings(map);
    EXPECT_EQ(s.remap.keys.at(KeyCode::CapsLock), KeyCode::CapsLock);
    EXPECT_EQ(s.remap.keys.size(), map.keys.size());
    EXPECT_EQ(s.bindings.buttons.at("Pause").keys, (std::vector<KeyCode>{KeyCode::CapsLock, KeyCode::Escape}));
}

TEST(InputMap, ABrokenMapIsRefusedWithItsProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"buttons\": {\"Jump\": {\"keys\": [\"Space\"]}", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {"{\"button\": {}}", "unknown section \"button\""},
        {"{\"buttons\": {\"Jump\": {\"keys\": [\"Spacebar\"]}}}", "unknown key \"Spacebar\""},
        {"{\"buttons\": {\"Jump\": {\"joystick\": [16]}}}", "from 0 to 15"},
        {"{\"remappable\": {\"keys\": [\"Space\"]}}", "needs a \"key\""},
        {"{\"remappable\": {\"keys\": [{\"key\": \"Space\"}]}}", "needs an \"action\""},
        {"{\"remappable\": {\"keys\": [{\"key\": \"W\", \"action\": \"Save\"}, {\"key\": \"W\", \"action\": \"Up\"}]}}",
         "\"W\" is listed twice"},
        {"{\"remappable\": {\"joystick\": [{\"button\": 1, \"action\": \"Jump\"}, {\"button\": 1, \"action\": \"Hop\"}]}}",
         "button 1 is listed twice"},
    };
    testing::TempFolder dir;
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        std::ofstream(dir.file("input.json")) << text;
        std::string why;
        EXPECT_FALSE(readInputMapFile(dir.file("input.json"), why));
        EXPECT_NE(why.find(dir.file("input.json")), std::string::npos) << why;
        EXPECT_NE(why.find(problem), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(readInputMapFile(dir.file("gone.json"), why));
    EXPECT_EQ(why, dir.file("gone.json") + ": the input map is missing");
}

TEST(InputMap, TheCheckerReportsABrokenMap) {
    testing::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.file("scenes/scenes.json")) << "{\"scenes\": []}";
    std::ofstream(dir.file("scenes/input.json")) << "{\"axes\": 3}";
    EngineConfig config;
    config.headless = true;
    config.assetsDir = dir.path();
    Engine engine(config);
    ::testing::internal::CaptureStdout();
    const int status = gameHooks().check(engine);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(dir.file("scenes/input.json") + ": \"axes\" must be an object"), std::string::npos) << out;
}

}  // namespace
}  // namespace canopy

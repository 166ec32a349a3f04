#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio.h"
#include "engine/settings/settings.h"
#include "engine/runner/input_script.h"
#include "support/harness.h"
#include "temp_folder.h"

namespace canopy {
namespace {

// Which edges one frame saw, written compactly: "+Right" pressed, "-Space"
// released, "+Joy1" a joystick button pressed.
std::string edges(const Input& in) {
    std::string out;
    for (KeyCode k : {KeyCode::Left, KeyCode::Right, KeyCode::Space, KeyCode::LeftControl}) {
        if (in.keyDown(k)) out += " +" + std::string(keyName(k));
        if (in.keyUp(k)) out += " -" + std::string(keyName(k));
    }
    for (int b = 0; b < 6; ++b) {
        if (in.buttonDown(b)) out += " +Joy" + std::to_string(b);
        if (in.buttonUp(b)) out += " -Joy" + std::to_string(b);
    }
    return out.empty() ? out : out.substr(1);
}

TEST(InputScriptTest, GivesExactlyThePressedAndReleasedEdgesOfEachFrame) {
    const InputScript script = InputScript::parse(
        "0 down Right\n"
        "2 tap Space      # pressed in 2, released in 3\n"
        "3 up Right\n"
        "3 down Joy1\n"
        "4 up Joy1\n"
        "4 down Joy1      # up and down again in one frame: both edges\n"
        "5 down Right\n"
        "5 up Right\n",
        60);
    test::World w;
    const std::vector<std::string> expected = {"+Right", "", "+Space", "-Right -Space +Joy1", "+Joy1 -Joy1",
                                               "+Right -Right", ""};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        script.feed(frame, w.input());
        w.step();
        EXPECT_EQ(edges(w.input()), expected[frame]) << "frame " << frame;
    }
    EXPECT_FALSE(w.input().key(KeyCode::Right));
    EXPECT_TRUE(w.input().button(1));
}

InputEvent device(InputEvent::Type type, KeyCode key, int button = 0) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.button = button;
    return e;
}

class SettingsTest : public ::testing::Test {
protected:
    void writeSettings(const std::string& text) { std::ofstream(dir.file(kSettingsFileName)) << text; }
    std::string readSettings() {
        std::ifstream in(dir.file(kSettingsFileName));
        return {std::istreambuf_iterator<char>(in), {}};
    }
    EngineConfig config(bool headless = true) {
        EngineConfig c;
        c.headless = headless;
        c.dataDir = dir.path();
        return c;
    }
    testing::TempFolder dir;
};

TEST_F(SettingsTest, RemapsTheGamesKeysButtonsAndVolumes) {
    writeSettings(R"({
        "keys": {"Space": "X", "LeftControl": "Space"},
        "joystickButtons": {"0": 3},
        "buttons": {"Jump": {"keys": ["Up"]}},
        "volume": {"effects": 0.5, "music": 0.25},
        "video": {"scaling": "fit"},
        "touch": {"buttons": "off"},
        "window": {"width": 1600, "height": 900, "fullscreen": true}
    })");
    test::World w(config());
    Audio& audio = w.engine.addSubsystem<Audio>(w.engine);
    const Settings loaded = loadAndApplySettings(w.engine);
    EXPECT_TRUE(loaded.fitToWindow);
    EXPECT_EQ(loaded.touchButtons, TouchButtonsMode::Off);
    EXPECT_EQ(Settings::current(w.engine).touchButtons, TouchButtonsMode::Off) << "in force for the run";
    EXPECT_EQ((loaded.window), (WindowPlacement{1600, 900, true}));
    const Settings again = parseSettings(settingsToJson(loaded));
    EXPECT_EQ(again.touchButtons, TouchButtonsMode::Off);
    EXPECT_EQ((again.window), (WindowPlacement{1600, 900, true}));
    Input& in = w.input();

    in.queueDevice(device(InputEvent::Type::KeyDown, KeyCode::X));      // the player's jump key
    in.queueDevice(device(InputEvent::Type::KeyDown, KeyCode::Space));  // now the attack key
    in.queueDevice(device(InputEvent::Type::KeyDown, KeyCode::Left));   // not remapped
    in.queueDevice(device(InputEvent::Type::KeyDown, KeyCode::A));      // no game key: passes as itself
    in.queueDevice(device(InputEvent::Type::ButtonDown, KeyCode::None, 3));
    in.queueDevice(device(InputEvent::Type::ButtonDown, KeyCode::None, 0));  // moved to 3: does nothing
    w.step();
    EXPECT_TRUE(in.keyDown(KeyCode::Space));
    EXPECT_TRUE(in.keyDown(KeyCode::LeftControl));
    EXPECT_FALSE(in.key(KeyCode::X));
    EXPECT_TRUE(in.keyDown(KeyCode::Left));
    EXPECT_TRUE(in.keyDown(KeyCode::A));
    EXPECT_TRUE(in.buttonDown(0));
    EXPECT_FALSE(in.button(3));
    // Jump's keys are now Up alone; its joystick button, left out, stays.
    EXPECT_EQ(in.bindings().buttons.at("Jump").keys, std::vector<KeyCode>{KeyCode::Up});
    EXPECT_EQ(in.bindings().buttons.at("Jump").joystickButtons, std::vector<int>{0});
    EXPECT_TRUE(in.bindings().buttons.contains("Fire1"));  // left out: keeps its default
    EXPECT_FLOAT_EQ(audio.volume(AudioKind::Effects), 0.5f);
    EXPECT_FLOAT_EQ(audio.volume(AudioKind::Music), 0.25f);

    in.queueDevice(device(InputEvent::Type::KeyUp, KeyCode::X));
    w.step();
    EXPECT_TRUE(in.keyUp(KeyCode::Space));
    // Scripts and tests speak in the game's keys and are never remapped.
    w.press(KeyCode::Space);
    w.step();
    EXPECT_TRUE(in.keyDown(KeyCode::Space));
}

TEST_F(SettingsTest, BrokenFilesKeepTheDefaultsAndNameTheFile) {
    const char* broken[] = {
        "{\"keys\": {\"Space\": \"X\"",                    // cut short
        "[1, 2]",                                          // not an object
        "{\"keys\": {\"Space\": \"Hyper\"}}",              // unknown key
        "{\"keys\": {\"Space\": \"X\"}, \"joystickButtons\": {\"0\": 99}}",
        "{\"joystickButtons\": {\"south\": 1}}",
        "{\"volume\": {\"music\": 2}}",
        "{\"video\": {\"scaling\": \"stretch\"}}",
        "{\"touch\": {\"buttons\": true}}",
        "{\"window\": {\"width\": 20}}",
        "{\"window\": {\"fullscreen\": 1}}",
        "{\"assists\": {\"coyoteTime\": \"yes\"}}",
        "{\"axes\": {\"Horizontal\": {\"negative\": \"Left\"}}}",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        writeSettings(text);
        test::LogCapture log;
        test::World w(config());
        const Settings s = loadAndApplySettings(w.engine);
        EXPECT_EQ(s.remap.keys, test::gameInputMapForTests().remap().keys);
        EXPECT_EQ(s.remap.buttons, test::gameInputMapForTests().remap().buttons);
        EXPECT_FLOAT_EQ(s.musicVolume, 1.0f);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(dir.file(kSettingsFileName)), std::string::npos) << log.lines[0];
        EXPECT_EQ(readSettings(), text);  // the player's file is left alone
        w.input().queueDevice(device(InputEvent::Type::KeyDown, KeyCode::X));
        w.step();
        EXPECT_FALSE(w.input().key(KeyCode::Space));
    }
}

TEST_F(SettingsTest, AChangeIsWrittenAtOnceAndADamagedFileIsKeptAside) {
    writeSettings("{\"volume\": {\"music\": ");
    test::LogCapture log;
    test::World w(config());
    loadAndApplySettings(w.engine);
    Settings::current(w.engine).musicVolume = 0.3f;
    Settings::current(w.engine).window = {1000, 600, false};
    ASSERT_TRUE(saveSettings(w.engine));
    std::ifstream kept(dir.file("settings.damaged.json"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"volume\": {\"music\": ");
    EXPECT_TRUE(log.contains("settings.damaged.json"));
    const Settings back = parseSettings(readSettings());
    EXPECT_FLOAT_EQ(back.musicVolume, 0.3f);
    EXPECT_EQ((back.window), (WindowPlacement{1000, 600, false}));

    // A sound file is simply replaced: nothing more is kept aside.
    Settings::current(w.engine).musicVolume = 0.6f;
    ASSERT_TRUE(saveSettings(w.engine));
    EXPECT_FLOAT_EQ(parseSettings(readSettings()).musicVolume, 0.6f);
    std::ifstream stillKept(dir.file("settings.damaged.json"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stillKept), {}), "{\"volume\": {\"music\": ");
}

TEST_F(SettingsTest, TheWindowedGameWritesDefaultsOnceAndTheyReadBack) {
    {
        test::World headless(config(true));
        loadAndApplySettings(headless.engine);
        EXPECT_FALSE(std::filesystem::exists(dir.file(kSettingsFileName)));
    }
    {
        test::LogCapture log;
        test::World windowed(config(false));
        loadAndApplySettings(windowed.engine);
        EXPECT_TRUE(log.lines.empty());
    }
    const std::string written = readSettings();
    ASSERT_FALSE(written.empty());

    const SettingsLoad again = loadSettingsFile(dir.file(kSettingsFileName), true);
    EXPECT_TRUE(again.fromFile);
    EXPECT_FALSE(again.wroteDefaults);
    EXPECT_EQ(readSettings(), written);
    EXPECT_EQ(settingsToJson(again.settings), written);
    // The game's keys, each to itself: arrows, space, left Control, Caps Lock, W and E.
    for (const char* k : {"Left", "Right", "Up", "Down", "Space", "LeftControl", "CapsLock", "W", "E"})
        EXPECT_NE(written.find(std::string("\"") + k + "\": \"" + k + "\""), std::string::npos) << k;
    for (int b : {0, 1, 2, 4, 5}) EXPECT_EQ(again.settings.remap.buttons.at(b), b);
}

}  // namespace
}  // namespace canopy

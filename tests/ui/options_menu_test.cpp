// The options screen and the menu's controls line, in the real scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "engine/audio/audio.h"
#include "engine/physics/rigidbody.h"
#include "engine/settings/settings.h"
#include "support/level_engine.h"
#include "ui/controls_hint.h"
#include "ui/options_menu.h"
#include "ui/pause_menu.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// The fixture for both the options and the controls hint tests: real scenes, device events fed in
// as a player makes them, and the settings file read back from disk. Tests work the menu by events
// or by calling its methods, then compare the live settings with what written() finds.
struct OptionsWorld : canopy::test::LevelEngine {
    // Looked up again on each call, so a test can load another scene and go on using it. The true
    // lets the closed, inactive screen be found as well, which optionsShown() needs to answer
    // false.
    OptionsMenu& options() { return *engine.scene.findObjectOfType<OptionsMenu>(true); }
    bool optionsShown() { return options().gameObject().activeInHierarchy(); }
    // Goes in through queueDevice, as the key the hand hits, before the player's mapping: with
    // Jump moved to X, sending X here makes the hero jump. The event is only queued, so it needs a
    // step to take effect.
    void device(InputEvent::Type type, KeyCode key, int button = 0) {
        InputEvent e;
        e.type = type;
        e.key = key;
        e.button = button;
        engine.input.queueDevice(e);
    }
    // A physical key pressed and let go, a frame each.
    void press(KeyCode key) {
        device(InputEvent::Type::KeyDown, key);
        step();
        device(InputEvent::Type::KeyUp, key);
        step();
    }
    // The number is the pad's own, before any mapping: 0 is the button the menu calls South.
    void pressButton(int button) {
        device(InputEvent::Type::ButtonDown, KeyCode::None, button);
        step();
        device(InputEvent::Type::ButtonUp, KeyCode::None, button);
        step();
    }
    // Opens the file afresh on each call, so a change kept only in memory fails the check. A file
    // that cannot be opened reads as empty text.
    Settings written() {
        std::ifstream in(data.path() / kSettingsFileName);
        return parseSettings({std::istreambuf_iterator<char>(in), {}}, defaultSettings(engine));
    }
    // PickKey takes a position in the input map's key list, so tests look the action up by name
    // and stay right when the list is reordered. An unknown name throws instead of picking some
    // other row.
    int keyIndex(const std::string& action) {
        const auto& keys = gameInputMap(engine).keys;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].action == action) return static_cast<int>(i);
        throw std::runtime_error("no key action " + action);
    }
    // Searches the pad's list, which is separate from the keys': an index from here belongs to
    // PickButton, not to PickKey.
    int buttonIndex(const std::string& action) {
        const auto& buttons = gameInputMap(engine).joystickButtons;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].action == action) return static_cast<int>(i);
        throw std::runtime_error("no pad action " + action);
    }
};

// Escape closes one layer at a time: over a paused level the first press ends the options and
// leaves the pause, and only a press with the options closed resumes the game.
TEST(OptionsScreen, OpensFromTheMenuAndThePausePanelByPointerOrKeys) {
    OptionsWorld w;
    ASSERT_TRUE(w.load("Menu"));
    ASSERT_EQ(w.click("MainMenu", "Buttons/Options"), "");
    EXPECT_TRUE(w.optionsShown());
    w.press(KeyCode::Escape);
    EXPECT_FALSE(w.optionsShown()) << "the pause key goes back";

    ASSERT_TRUE(w.load("Level01"));
    w.step(5);
    w.press(KeyCode::CapsLock);
    ASSERT_TRUE(PauseMenu::GameIsPaused(w.engine));
    // Down shows the focus on Resume, the next goes to Options, Return opens it.
    for (KeyCode k : {KeyCode::Down, KeyCode::Down, KeyCode::Return}) w.press(k);
    ASSERT_TRUE(w.optionsShown());
    // The keys now move through the options: the first press shows the focus
    // on the music's "-", Return turns the music down.
    w.press(KeyCode::Down);
    w.press(KeyCode::Return);
    // One step is a tenth, so a full volume of 1 becomes 0.9; the value also proves that the focus
    // was on the softer button and was pressed just once.
    EXPECT_FLOAT_EQ(Settings::current(w.engine).musicVolume, 0.9f);
    w.press(KeyCode::Escape);
    EXPECT_FALSE(w.optionsShown());
    EXPECT_TRUE(PauseMenu::GameIsPaused(w.engine)) << "closing the options leaves the game paused";
    EXPECT_TRUE(w.engine.scene.find("PausePanel")->activeSelf());

    ASSERT_EQ(w.click("PauseMenu", "PausePanel/Board/Options"), "");
    EXPECT_TRUE(w.optionsShown());
    w.options().Close();
    w.press(KeyCode::Escape);
    EXPECT_FALSE(PauseMenu::GameIsPaused(w.engine));
}

// Each row changes one setting and is then checked twice, in the live settings and in the file.
// Nothing is undone between rows; that works because each row touches a setting of its own,
// starting from the defaults.
TEST(OptionsScreen, EveryOptionIsInForceAndInTheSettingsFileAtOnce) {
    OptionsWorld w;
    ASSERT_TRUE(w.load("Menu"));
    w.options().Open();
    struct Case {
        const char* what;
        void (OptionsMenu::*change)();
        // Takes any Settings, so the same condition serves the live copy and the parsed one.
        // Volumes are compared with a tolerance, as a tenth has no exact float.
        std::function<bool(const Settings&)> holds;
    };
    const Case cases[] = {
        {"music", &OptionsMenu::MusicSofter, [](const Settings& s) { return std::abs(s.musicVolume - 0.9f) < 1e-4f; }},
        {"effects", &OptionsMenu::EffectsSofter, [](const Settings& s) { return std::abs(s.effectsVolume - 0.9f) < 1e-4f; }},
        {"full screen", &OptionsMenu::ToggleFullscreen, [](const Settings& s) { return s.window.fullscreen; }},
        {"touch buttons", &OptionsMenu::NextTouchButtons, [](const Settings& s) { return s.touchButtons == TouchButtonsMode::On; }},
        {"touch size", &OptionsMenu::NextTouchSize, [](const Settings& s) { return s.touchButtonSize == 1.25f; }},
        {"coyote time", &OptionsMenu::ToggleCoyoteTime, [](const Settings& s) { return s.coyoteTime; }},
        {"jump buffer", &OptionsMenu::ToggleJumpBuffer, [](const Settings& s) { return s.jumpBuffer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (w.options().*c.change)();
        EXPECT_TRUE(c.holds(Settings::current(w.engine)));
        EXPECT_TRUE(c.holds(w.written())) << "written at once";
    }
    // Settings can hold the right number without the sound following, so the audio subsystem is
    // asked for the volumes it uses.
    const Audio& audio = *w.engine.subsystem<Audio>();
    EXPECT_FLOAT_EQ(audio.volume(AudioKind::Music), 0.9f);
    EXPECT_FLOAT_EQ(audio.volume(AudioKind::Effects), 0.9f);

    // Volumes go by tenths and stop at the ends; sizes and modes go round.
    for (int i = 0; i < 12; ++i) w.options().MusicSofter();
    // The table left the music at 0.9, so twelve steps down would reach -0.3 without the stop. The
    // three steps up must then give 0.3, which shows that the surplus steps were not stored.
    EXPECT_EQ(w.written().musicVolume, 0.0f);
    for (int i = 0; i < 3; ++i) w.options().MusicLouder();
    EXPECT_FLOAT_EQ(w.written().musicVolume, 0.3f);
    // The table left the size at 1.25 and the mode at On; two more steps bring each round to where
    // it began.
    w.options().NextTouchSize();
    w.options().NextTouchSize();
    EXPECT_EQ(w.written().touchButtonSize, 1.0f);
    w.options().NextTouchButtons();
    w.options().NextTouchButtons();
    EXPECT_EQ(w.written().touchButtons, TouchButtonsMode::Auto);
}

TEST(OptionsScreen, ARemappedKeyIsWhatTheHeroObeys) {
    OptionsWorld w;
    ASSERT_TRUE(w.load("Level01"));
    w.step(60);  // the hero lands
    Rigidbody& hero = *w.engine.scene.find("Player")->getComponent<Rigidbody>();
    // The hero must be at rest here, since the later checks read a jump from the vertical speed
    // alone.
    ASSERT_NEAR(hero.velocity().y, 0, 0.01f);

    w.options().Open();
    w.options().ShowControls();
    w.options().PickKey(w.keyIndex("Jump"));
    w.step();
    w.press(KeyCode::X);
    EXPECT_EQ(w.options().message(), "Jump is now on X");
    // The map runs from the key the game asks for to the key on the device: Space still stands for
    // Jump inside the game, and X is what the player presses.
    EXPECT_EQ(w.written().remap.keys.at(KeyCode::Space), KeyCode::X);
    w.options().Close();

    w.press(KeyCode::Space);
    w.step(2);
    EXPECT_NEAR(hero.velocity().y, 0, 0.01f) << "the space bar no longer jumps";
    w.press(KeyCode::X);
    w.step(2);
    EXPECT_GT(hero.velocity().y, 1) << "X jumps";
}

// A key in use is traded between the two actions, so neither is left without one. Keys with a
// fixed use are refused, and Escape drops the pick.
TEST(OptionsScreen, AKeyTakenByAnotherActionSwapsAFixedOneIsRefusedAndResetRestores) {
    OptionsWorld w;
    ASSERT_TRUE(w.load("Menu"));
    // This reference belongs to the Menu scene; once Level01 is loaded further down, the test goes
    // on through w alone.
    OptionsMenu& o = w.options();
    o.Open();
    o.ShowControls();
    auto pick = [&](int index, KeyCode k) {
        o.PickKey(index);
        w.press(k);
        return o.message();
    };
    EXPECT_EQ(pick(w.keyIndex("Jump"), KeyCode::Left), "Jump is now on Left arrow; Move left moved to Space");
    Settings s = w.written();
    EXPECT_EQ(s.remap.keys.at(KeyCode::Space), KeyCode::Left);
    EXPECT_EQ(s.remap.keys.at(KeyCode::Left), KeyCode::Space);
    // The key picked presses nothing else: W, the save key, does not save here.
    o.PickKey(w.keyIndex("Punch"));
    w.step();
    // Sent by hand instead of with press(), because the check must be made while W is still down;
    // after the release key() would be false in any case.
    w.device(InputEvent::Type::KeyDown, KeyCode::W);
    w.step();
    EXPECT_FALSE(w.engine.input.key(KeyCode::W));
    EXPECT_EQ(o.message(), "Punch is now on W; Save moved to Left Ctrl");
    w.device(InputEvent::Type::KeyUp, KeyCode::W);
    w.step();
    // Puts Punch back on Left Ctrl, the key the next three messages name.
    o.ResetControls();
    EXPECT_EQ(pick(w.keyIndex("Punch"), KeyCode::A), "A has a fixed use; Punch stays on Left Ctrl");
    EXPECT_EQ(pick(w.keyIndex("Punch"), KeyCode::Return), "Return has a fixed use; Punch stays on Left Ctrl");
    EXPECT_EQ(pick(w.keyIndex("Punch"), KeyCode::Escape), "Punch keeps its key");
    // An entry that maps a key to itself means no change, so after three failed picks Left Ctrl
    // still stands for Left Ctrl.
    EXPECT_EQ(w.written().remap.keys.at(KeyCode::LeftControl), KeyCode::LeftControl);
    EXPECT_TRUE(o.gameObject().activeInHierarchy()) << "Escape while listening only keeps the key";

    // The pad's side follows the same rules; a key press does not end its wait.
    o.PickButton(w.buttonIndex("Jump"));
    w.press(KeyCode::Z);
    EXPECT_TRUE(o.waiting());
    w.pressButton(0);
    EXPECT_EQ(o.message(), "Jump is now on South; Punch moved to East");
    // Jump's usual pad button is 1, East, and Punch's is 0, South; after the swap each number
    // leads to the other.
    EXPECT_EQ(w.written().remap.buttons.at(1), 0);
    EXPECT_EQ(w.written().remap.buttons.at(0), 1);
    o.PickButton(w.buttonIndex("Shoot"));
    w.pressButton(kDpadDown);
    EXPECT_EQ(o.message(), "D-pad down has a fixed use; Shoot stays on West");

    o.ResetControls();
    // The expected table comes from the input map itself, so it needs no edit when an action is
    // added.
    EXPECT_EQ(w.written().remap.keys, gameInputMap(w.engine).remap().keys);
    // Leaving the menu in the middle of a pick gives the keys back to the game.
    o.PickKey(w.keyIndex("Jump"));
    ASSERT_TRUE(w.load("Level01"));
    w.device(InputEvent::Type::KeyDown, KeyCode::Space);
    w.step();
    // Checked after a single step, as keyDown tells of the frame in which the key went down.
    EXPECT_TRUE(w.engine.input.keyDown(KeyCode::Space));
    EXPECT_EQ(w.written().remap.buttons, gameInputMap(w.engine).remap().buttons);
    EXPECT_EQ(w.engine.input.remap().keys, gameInputMap(w.engine).remap().keys) << "in force at once";
}

TEST(ControlsHint, TheMenuShowsTheControlsOfTheDeviceLastUsed) {
    OptionsWorld w;
    ASSERT_TRUE(w.load("Menu"));
    w.step();
    // Reads the text anew at each check, since the line is rewritten as the player changes device.
    auto text = [&] { return w.engine.scene.find("ControlsHint")->getComponent<UIText>()->text; };
    EXPECT_NE(text().find("Jump: Space"), std::string::npos) << text();

    InputEvent plugged;
    plugged.type = InputEvent::Type::JoystickAdded;
    plugged.name = "Test Pad";
    w.engine.input.queue(plugged);
    // Button 3 is not the one for Jump, which the hint gives as East: using the pad at all is what
    // counts.
    w.pressButton(3);
    EXPECT_NE(text().find("Pad Test Pad"), std::string::npos) << text();
    EXPECT_NE(text().find("Jump: East"), std::string::npos) << text();

    InputEvent finger;
    finger.type = InputEvent::Type::TouchDown;
    finger.touchId = 1;
    finger.position = {5, 5};
    w.engine.input.queue(finger);
    w.step();
    EXPECT_NE(text().find("Touch"), std::string::npos) << text();

    // Back on the keys, as the player mapped them.
    w.options().Open();
    w.options().PickKey(w.keyIndex("Jump"));
    w.step();
    w.press(KeyCode::X);
    w.options().Close();
    w.step();
    EXPECT_NE(text().find("Jump: X"), std::string::npos) << text();
}

}  // namespace

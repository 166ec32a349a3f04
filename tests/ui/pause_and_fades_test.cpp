// The pause menu (key, panel, clock, sounds) and the screen fades.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"
#include "support/level_engine.h"
#include "ui/fading.h"
#include "ui/pause_menu.h"

using namespace canopy;
using namespace canopy::game;

namespace {

// A small world without scene files: a bare panel, the menu and one playing channel. It is enough
// to watch what a pause touches, namely the flag, the panel, the clock and the sounds.
struct PauseWorld : canopy::test::World {
    Audio& audio;
    GameObject& panel;
    PauseMenu& menu;
    AudioChannel& music;

    // Members are initialised in the order they are declared, so the Audio subsystem is in the
    // engine before the music channel is created.
    PauseWorld()
        : audio(engine.addSubsystem<Audio>(engine)),
          panel(create("PausePanel")),
          menu(add<PauseMenu>("PauseMenu")),
          music(create("Music").addComponent<AudioChannel>()) {
        engine.scenes.setSceneList({"Level01", "SelectLevel"});
        // SelectLevel is a scene that builds nothing; it only gives MenuStart somewhere to go.
        engine.scenes.addCodeScene("SelectLevel", [](Engine&, const std::string&) {});
        // Play starts with the panel hidden, so a test that finds it active knows the menu showed
        // it.
        panel.setActive(false);
        menu.pauseMenuUI = &panel;
        music.clip = std::make_shared<AudioClip>();
        // Looping keeps the channel from running out by itself during a test that asks whether it
        // still plays.
        music.loop = true;
        music.kind = AudioKind::Music;
        music.play();
    }
    bool paused() { return PauseMenu::GameIsPaused(engine); }
};

}  // namespace

// The second press comes while the time scale is 0, so the menu has to read its key without
// relying on game time; otherwise a pause could not be ended.
TEST(PauseMenu, CapsLockPausesTheClockAndTheSoundsThenResumesThem) {
    PauseWorld w;
    w.step();
    w.tap(KeyCode::CapsLock);
    w.step();
    EXPECT_TRUE(w.paused());
    EXPECT_TRUE(w.panel.activeSelf());
    EXPECT_EQ(w.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(w.audio.paused());
    EXPECT_TRUE(w.music.isPlaying()) << "held where it was, not stopped";
    // Compared exactly later on: thirty frames at scale 0 must add nothing at all.
    const double before = w.engine.time.time;
    w.step(30);
    EXPECT_EQ(w.engine.time.time, before) << "game time stands still";

    w.tap(KeyCode::CapsLock);
    w.step();
    EXPECT_FALSE(w.paused());
    EXPECT_FALSE(w.panel.activeSelf());
    EXPECT_EQ(w.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(w.audio.paused());

    w.pressButton(7);  // the joystick's start button pauses too
    w.step();
    EXPECT_TRUE(w.paused());
}

// A loss must set the pause and not toggle it, or the second event would resume the game with
// nobody there. Each cause gets a world of its own, so the pause left by one cannot pass for the
// other's.
TEST(PauseMenu, LosingTheWindowOrThePadPausesAndOnlyThePlayerResumes) {
    for (InputEvent::Type cause : {InputEvent::Type::FocusLost, InputEvent::Type::JoystickRemoved}) {
        PauseWorld w;
        w.step();
        InputEvent e;
        e.type = cause;
        w.engine.input.queue(e);
        w.step();
        EXPECT_TRUE(w.paused());
        EXPECT_TRUE(w.panel.activeSelf());
        EXPECT_EQ(w.engine.time.timeScale, 0.0f);
        w.step(30);
        EXPECT_TRUE(w.paused()) << "no resuming by itself";

        w.engine.input.queue(e);  // a second loss while paused leaves it paused
        w.step();
        EXPECT_TRUE(w.paused());
        w.tap(KeyCode::CapsLock);
        w.step();
        EXPECT_FALSE(w.paused());
        EXPECT_EQ(w.engine.time.timeScale, 1.0f);
    }
}

// The wait before leaving runs on game time, so with the scale left at 0 it would never end. The
// flag must also be clear in the new scene, although Resume was not called.
TEST(PauseMenu, MenuStartWhilePausedRestartsTheClockAndLeavesASecondLater) {
    PauseWorld w;
    w.step();
    w.menu.Pause();
    w.menu.MenuStart();
    EXPECT_EQ(w.engine.time.timeScale, 1.0f) << "at once, so the wait can run";
    EXPECT_FALSE(w.audio.paused());
    // The wait is one second: 0.9 is still inside it, and the 0.15 added below makes 1.05, just
    // past it.
    w.stepSeconds(0.9f);
    EXPECT_TRUE(w.paused()) << "the panel and the flag stay until the wait ends";
    EXPECT_TRUE(w.panel.activeSelf());
    w.stepSeconds(0.15f);
    EXPECT_EQ(w.engine.scenes.activeName(), "SelectLevel");
    EXPECT_FALSE(w.paused());
}

namespace {

// The group is declared first, so the Overlay object already exists when the second initialiser
// looks it up by name.
struct FadeWorld : canopy::test::World {
    UIGroup& group;
    Fading& fading;
    FadeWorld() : group(create("Overlay").addComponent<UIGroup>()), fading(scene().find("Overlay")->addComponent<Fading>()) {}
};

}  // namespace

// Alpha falls by 1 for each second of game time, so half a second leaves 0.5, give or take the
// length of a frame. The group takes input until it is fully clear.
TEST(Fading, FadesOutInOneSecondOfGameTimeAndStallsWhilePaused) {
    FadeWorld w;
    w.fading.FadeMe();
    w.stepSeconds(0.5f);
    EXPECT_NEAR(w.group.alpha, 0.5f, 0.02f);
    EXPECT_TRUE(w.group.interactable);

    w.engine.time.timeScale = 0;
    w.step(30);
    EXPECT_NEAR(w.group.alpha, 0.5f, 0.02f) << "no game time, no fading";
    w.engine.time.timeScale = 1;
    // With the half second before the stall this makes 1.05 seconds. Alpha must be exactly 0, not
    // slightly below, so the last step has to be clamped.
    w.stepSeconds(0.55f);
    EXPECT_EQ(w.group.alpha, 0.0f);
    EXPECT_FALSE(w.group.interactable);
    w.step(2);
    // A finished fade must leave the scene's routines and not keep running on a clear group.
    EXPECT_EQ(w.scene().routineCount(), 0u);
}

// The routine runs up to its first wait inside the call itself, so a group with nothing left to
// fade is locked before FadeMe returns. It still waits out one frame, hence the count of 1 and
// then 0.
TEST(Fading, AClearGroupLocksAtOnceAndTheRoutineEndsAFrameLater) {
    FadeWorld w;
    w.group.alpha = 0;
    w.fading.FadeMe();
    EXPECT_FALSE(w.group.interactable) << "in the frame of the call";
    EXPECT_EQ(w.scene().routineCount(), 1u);
    w.step();
    EXPECT_EQ(w.scene().routineCount(), 0u);
}

TEST(Fading, FadeMeWaitingStartsTwoSecondsLater) {
    FadeWorld w;
    w.fading.FadeMeWaiting();
    // At 1.95 seconds the wait is still on. At 2.15 the fade has run for about 0.15, so alpha is
    // near 0.85, between the two bounds.
    w.stepSeconds(1.95f);
    EXPECT_EQ(w.group.alpha, 1.0f);
    w.stepSeconds(0.2f);
    EXPECT_LT(w.group.alpha, 1.0f);
    EXPECT_GT(w.group.alpha, 0.7f);
}

namespace {

// Presses and lets go of the mouse at `at` on screen, a frame each.
void clickAt(canopy::test::LevelEngine& level, Vec2 at) {
    for (InputEvent::Type type : {InputEvent::Type::TouchDown, InputEvent::Type::TouchUp}) {
        InputEvent e;
        e.type = type;
        // The mouse travels as a touch with an id of its own.
        e.touchId = kMousePointer;
        e.position = at;
        level.engine.input.queue(e);
        level.step();
    }
}

}  // namespace

TEST(PauseMenu, ThePauseButtonStepsAsideWhilePausedAndUnderTheLevelCompletePanel) {
    canopy::test::LevelEngine level;
    ASSERT_TRUE(level.load("Level01"));
    level.step();
    GameObject* button = level.engine.scene.find("PauseMenu")->findChild("PauseButton");
    ASSERT_NE(button, nullptr);
    auto* ui = level.engine.subsystem<UISystem>();
    // The button's centre, noted while it is drawn; later checks need the spot when the button is
    // no longer there.
    std::optional<Vec2> place;
    for (const UINode& n : ui->layout(level.engine.scene))
        if (n.object == button) place = Vec2{n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
    ASSERT_TRUE(place) << "the pause button is drawn in the level";
    // Shown means both drawn and reachable: the image is enabled and a press on the spot finds
    // this very button. One that is drawn but covered by another does not count.
    auto shown = [&] {
        const std::vector<UINode> nodes = ui->layout(level.engine.scene);
        return button->getComponent<UIImage>()->enabled() && buttonAt(nodes, *place) == button->getComponent<UIButton>();
    };

    ASSERT_EQ(level.click("PauseMenu", "PauseButton"), "");  // once the opening fade has gone
    ASSERT_TRUE(PauseMenu::GameIsPaused(level.engine)) << "in play it pauses";
    level.step();
    EXPECT_FALSE(shown()) << "not over the pause panel";
    level.engine.scene.findObjectOfType<PauseMenu>()->Resume();
    level.step();
    EXPECT_TRUE(shown()) << "back once play goes on";

    // The end of the level: the complete panel shows two seconds later.
    level.engine.scene.find("Player")->transform.setPosition(level.engine.scene.find("TriggerLevel")->transform.position());
    ASSERT_TRUE(level.until([&] { return level.engine.scene.find("CompletePanel") != nullptr; }, 4));
    level.step();
    EXPECT_FALSE(shown()) << "not over the level-complete panel";
    // Presses the bare spot instead of naming the button as level.click() does, because the
    // question is what happens when a player hits the place it left.
    clickAt(level, *place);
    level.step();
    EXPECT_FALSE(PauseMenu::GameIsPaused(level.engine)) << "its place does nothing there";
    EXPECT_EQ(level.engine.time.timeScale, 1.0f);
    EXPECT_FALSE(level.engine.scene.find("PauseMenu")->findChild("PausePanel")->activeSelf());
}

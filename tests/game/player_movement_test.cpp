// The hero's frame step: input order, running, jumping and the air jump.
#include <gtest/gtest.h>

#include "hero_world.h"
#include "ui/pause_menu.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;

namespace {
// The length of one frame, used to turn forces into the speed that a single step adds.
constexpr float kDt = 1.0f / 60.0f;

// Lets the hero drop onto the ground first, because a jump pressed in the air would count as an
// air jump. The ASSERT leaves only this helper; the calling test goes on after a failure.
void settle(HeroWorld& w) {
    w.step(20);
    ASSERT_TRUE(w.player().isGrounded()) << "the hero stands on the ground";
}
}  // namespace

// The command is a single value that the latest key event overwrites, not a sum of the keys held.
// Releasing Right therefore stops the hero although Left is still down, and of two presses in one
// frame Right wins because it is handled after Left.
TEST(PlayerMovement, EveryPressAndReleaseOverwritesTheCommandInTableOrder) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<KeyCode, bool>>> frames;  // per frame: key, down?
        float expected;                                          // in units of speedX
    };
    const Case cases[] = {
        {"right held, left pressed, right released stops", {{{KeyCode::Right, true}}, {{KeyCode::Left, true}}, {{KeyCode::Right, false}}}, 0},
        {"left and right pressed together: right wins", {{{KeyCode::Left, true}, {KeyCode::Right, true}}}, 1},
        {"left alone", {{{KeyCode::Left, true}}}, -1},
        {"release of a key never held changes nothing", {{{KeyCode::Right, true}}, {{KeyCode::Left, false}}}, 1},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        settle(w);
        for (auto& frame : c.frames) {
            // The events of one inner list are queued before the step, so the game sees them in
            // the same frame.
            for (auto& [key, down] : frame) down ? w.press(key) : w.release(key);
            w.step();
        }
        EXPECT_FLOAT_EQ(w.player().commandedSpeed(), c.expected * w.player().speedX) << c.what;
    }
}

// The command already holds speedX and the movement multiplies by it once more: 3 gives a speed of
// 9 and 0.5 gives 0.25. The value below 1 shows that squaring can also slow the hero down.
TEST(PlayerMovement, RunsAtSpeedXSquaredFromTheFrameAfterThePress) {
    for (float speedX : {3.0f, 0.5f}) {
        HeroWorld w({.speedX = speedX});
        settle(w);
        w.press(KeyCode::Right);
        w.step();
        EXPECT_FLOAT_EQ(w.body().velocity().x, 0) << "the press moves the hero from the next frame on";
        w.step();
        EXPECT_NEAR(w.body().velocity().x, speedX * speedX, 1e-4f);
        EXPECT_TRUE(w.player().isFacingRight());
        w.press(KeyCode::Left);
        // One step takes in the press and the next acts on it.
        w.step(2);
        EXPECT_FALSE(w.player().isFacingRight());
        EXPECT_FLOAT_EQ(w.hero().transform.localScale().x, -1) << "turning mirrors the hero";
    }
}

// Follows the jump frame by frame, because the order matters: the press sets jumping, the next
// frame turns it into a force and clears it, and the physics step after that changes the speed.
TEST(PlayerMovement, GroundJumpForceComesOneFrameAfterThePressAndAirJumpAtOnce) {
    HeroWorld w;
    settle(w);
    auto& p = w.player();
    w.tap(KeyCode::Space);
    w.step();  // the press: a ground jump is asked for
    EXPECT_TRUE(p.jumping);
    EXPECT_TRUE(p.doubleJump);
    w.step();  // its movement step adds the force
    EXPECT_FALSE(p.jumping);
    const float vyBefore = w.body().velocity().y;
    w.step();  // the physics step that applies it
    const float g = 9.81f * 2.5f;
    // The force acts for a single step: 730 / 60 is about 12.17, less gravity's 24.525 / 60 of
    // about 0.41, which leaves a gain of about 11.76.
    EXPECT_NEAR(w.body().velocity().y - vyBefore, 730 * kDt - g * kDt, 0.05f);

    w.step(10);
    EXPECT_FALSE(p.isGrounded());
    // Falling fast, the air jump zeroes the vertical speed first and still rises.
    w.body().setVelocity({0, -8});
    w.tap(KeyCode::Space);
    w.step();
    EXPECT_FALSE(p.doubleJump);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 0) << "zeroed at once, the force follows in the next step";
    w.step();
    // Because the speed was zeroed first, this is the whole speed and not a gain; without the
    // zeroing the fall at 8 would have eaten most of the jump.
    EXPECT_NEAR(w.body().velocity().y, 730 * kDt - g * kDt, 0.05f);

    w.tap(KeyCode::Space);
    // With the air jump spent, a third press adds nothing and gravity alone lowers the speed.
    const float vy = w.body().velocity().y;
    w.step();
    EXPECT_LT(w.body().velocity().y, vy) << "no third jump";
}

TEST(PlayerMovement, AnUnusedAirJumpSurvivesLandingAndWalkingOffALedge) {
    for (bool usedInFirstJump : {false, true}) {
        HeroWorld w;
        w.addGround(-20, 3, 0, "Ledge");
        settle(w);
        w.tap(KeyCode::Space);
        w.step(2);
        if (usedInFirstJump) {
            // By now the hero is well off the ground, so this press spends the air jump instead of
            // asking for a ground jump.
            w.step(15);
            w.tap(KeyCode::Space);
        }
        w.step(80);  // up, down, landed
        ASSERT_TRUE(w.player().isGrounded());
        // Landing neither grants nor clears the air jump: unused it is still there, and used it
        // stays used until the next ground jump sets it.
        EXPECT_EQ(w.player().doubleJump, !usedInFirstJump);
    }
}

TEST(PlayerMovement, ADeadHeroStillAirJumpsOnTheSpaceBarButNotOnTheJoystick) {
    HeroWorld w;
    settle(w);
    auto& p = w.player();
    w.tap(KeyCode::Space);
    w.step(12);
    // Set directly, so the hero counts as dead without the rest of what a death does, such as the
    // reload.
    p.isAlive = false;
    // The joystick goes through Jump(), which checks for life. The space bar's air jump does not,
    // so the same hero still spends it a frame later.
    w.pressButton(1);
    w.step();
    EXPECT_TRUE(p.doubleJump) << "Jump() does nothing for a dead hero";
    w.tap(KeyCode::Space);
    w.step();
    EXPECT_FALSE(p.doubleJump);
}

TEST(PlayerMovement, TheGroundProbeSeesOnlyTheGroundLayerAndTouchHooksWriteTheCommand) {
    HeroWorld w;
    settle(w);
    auto& p = w.player();
    // A crate off the "Ground" layer carries the hero, but the probe does not see it.
    w.addGround(8, 10, 2, "Crate").layer = PhysicsWorld::of(w.engine).layers().index("Default");
    w.addGround(12, 14, 2, "Ledge");
    // Puts the hero just above his resting height of 3.015 with no speed left over, and lets him
    // settle for half a second. The height is checked too, so that a false answer from the probe
    // cannot simply mean that he fell past.
    auto standOn = [&](float x) {
        w.hero().transform.setPosition({x, 3.05f, 0});
        w.body().setVelocity({0, 0});
        w.step(30);
        EXPECT_NEAR(w.hero().transform.position().y, 3.015f, 0.03f) << "the hero rests on top at x " << x;
        return p.isGrounded();
    };
    EXPECT_FALSE(standOn(9)) << "on the crate";
    EXPECT_TRUE(standOn(13)) << "on the ledge";
    w.tap(KeyCode::Space);
    w.step(10);
    EXPECT_FALSE(p.isGrounded()) << "in the air";
    w.step(60);
    EXPECT_TRUE(p.isGrounded()) << "landed again";
    // The touch hooks write the same command as the keys and take effect at once, without a step
    // between.
    p.WalkRight();
    EXPECT_FLOAT_EQ(p.commandedSpeed(), p.speedX);
    p.StopMoving();
    EXPECT_FLOAT_EQ(p.commandedSpeed(), 0);
    p.WalkLeft();
    EXPECT_FLOAT_EQ(p.commandedSpeed(), -p.speedX);
}

// The pause panel takes the keys: whatever is pressed on it, also together
// with the key that resumes, does nothing to the hero once the game goes on;
// a key let go during the pause still stops the run it started.
TEST(PlayerMovement, KeysPressedWhileThePauseIsUpDoNothingAfterResume) {
    struct Case {
        const char* what;
        KeyCode heldBefore;              // held since before the pause (None: nothing)
        std::vector<KeyCode> onPanel;    // pressed and let go while paused
        KeyCode pressedWithResume;       // pressed in the frame of the resuming key
    };
    const Case cases[] = {
        {"Space tapped three times on the panel", KeyCode::None, {KeyCode::Space, KeyCode::Space, KeyCode::Space}, KeyCode::None},
        {"Space pressed with the resuming key", KeyCode::None, {}, KeyCode::Space},
        {"Right pressed with the resuming key and held", KeyCode::None, {}, KeyCode::Right},
        {"the up arrow and left Control on the panel", KeyCode::None, {KeyCode::Up, KeyCode::LeftControl}, KeyCode::None},
        {"Right held into the pause and let go on it", KeyCode::Right, {}, KeyCode::None},
    };
    // Every case runs the same script: settle, perhaps hold a key, pause, press keys on the panel,
    // resume, and compare the hero with his state just before the pause.
    for (const Case& c : cases) {
        HeroWorld w;
        w.add<PauseMenu>("PauseMenu");
        settle(w);
        if (c.heldBefore != KeyCode::None) {
            w.press(c.heldBefore);
            w.step(2);
        }
        // Recorded before the pause begins, so whatever the panel's keys might cause shows as a
        // difference.
        const float x = w.hero().transform.position2D().x, y = w.hero().transform.position2D().y;
        const int mana = w.player().mana;
        const float nextAttack = w.player().nextAttack;
        w.tap(KeyCode::Escape);
        w.step();
        ASSERT_TRUE(PauseMenu::GameIsPaused(w.engine)) << c.what;
        for (KeyCode k : c.onPanel) {
            w.tap(k);
            w.step(3);
        }
        // The release has to reach the hero even while paused; otherwise the run command would
        // stay set and he would run on after the resume with no key held.
        if (c.heldBefore != KeyCode::None) {
            w.release(c.heldBefore);
            w.step();
        }
        // Both keys are queued for the same step, so the second arrives in the very frame that
        // ends the pause. It stays held afterwards and still must not start a run.
        w.tap(KeyCode::Escape);
        if (c.pressedWithResume != KeyCode::None) w.press(c.pressedWithResume);
        w.step();
        ASSERT_FALSE(PauseMenu::GameIsPaused(w.engine)) << c.what;
        // Half a second, so that delayed effects come out: a ground jump's force follows a frame
        // after its press. A shot would show even sooner, in the mana it spends.
        w.step(30);
        EXPECT_TRUE(w.player().isGrounded()) << c.what << ": no jump";
        EXPECT_NEAR(w.hero().transform.position2D().y, y, 0.01f) << c.what << ": no jump";
        EXPECT_FLOAT_EQ(w.player().commandedSpeed(), 0) << c.what << ": no run";
        EXPECT_FLOAT_EQ(w.body().velocity().x, 0) << c.what << ": no run";
        // Skipped when Right was held before, as that hero was already running when the position
        // was noted and may have moved on a little.
        if (c.heldBefore == KeyCode::None) {
            EXPECT_NEAR(w.hero().transform.position2D().x, x, 0.01f) << c.what << ": no step";
        }
        EXPECT_EQ(w.arrowsInFlight(), 0) << c.what << ": no arrow";
        EXPECT_EQ(w.player().mana, mana) << c.what << ": no mana spent";
        // Compared exactly, because an untouched cooldown keeps its very value, while a punch
        // would set it to a new time.
        EXPECT_EQ(w.player().nextAttack, nextAttack) << c.what << ": no punch";
    }
}

// The touch buttons show where there is touch, or as the settings force.
#include <gtest/gtest.h>

#include "engine/settings/settings.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"
#include "ui/button_down_some.h"
#include "ui/touch_buttons.h"

using namespace canopy;
using namespace canopy::game;

namespace {

struct TouchWorld : canopy::test::World {
    // A level's buttons and their TouchButtons; a second call is the next level.
    TouchButtons& level() {
        // Each call adds a new button and HUD to the same world and leaves the earlier ones there.
        // The engine's input is shared, so what was touched or pressed last carries over into the
        // next level.
        GameObject& jump = create("ButtonJump");
        TouchButtons& t = add<TouchButtons>("HUD");
        t.buttons = {&jump};
        return t;
    }
    void touch(int id) {
        // Down and up are queued together, so the finger has already left when the step handles
        // them. A short tap must count as a touch all the same.
        for (InputEvent::Type type : {InputEvent::Type::TouchDown, InputEvent::Type::TouchUp}) {
            InputEvent e;
            e.type = type;
            e.touchId = id;
            e.position = {100, 600};
            engine.input.queue(e);
        }
    }
};

TEST(TouchButtons, HiddenUntilAFingerTouchesThenKeptForTheLevelOnly) {
    TouchWorld w;
    TouchButtons& first = w.level();
    w.step();
    EXPECT_FALSE(first.shown()) << "no touch seen yet";
    EXPECT_FALSE(first.buttons[0]->activeSelf());

    w.touch(kMousePointer);  // a mouse click is not a touch screen
    w.step();
    EXPECT_FALSE(first.shown());

    w.touch(1);
    w.step();
    EXPECT_TRUE(first.shown());
    EXPECT_TRUE(first.buttons[0]->activeSelf());
    w.tap(KeyCode::Space);
    w.step();
    EXPECT_TRUE(first.shown()) << "a key press does not hide them in the middle of a level";

    // Created after the key press has been handled, so its starting state can come only from the
    // remembered last input.
    TouchButtons& keysLast = w.level();
    w.step();
    EXPECT_FALSE(keysLast.shown()) << "the last input was a key";

    w.touch(2);
    // This step uses up the touch before the new level exists. Without it the new buttons could be
    // reacting to the event itself.
    w.step();
    TouchButtons& touchLast = w.level();
    w.step();
    EXPECT_TRUE(touchLast.shown()) << "the last input was a touch";
}

TEST(TouchButtons, TheSettingForcesThemOnOrOff) {
    for (TouchButtonsMode mode : {TouchButtonsMode::On, TouchButtonsMode::Off}) {
        TouchWorld w;
        // Set before the level is built, so the buttons find the forced mode at their start. A
        // touch and then a key follow: Off must withstand the first and On the second.
        Settings::current(w.engine).touchButtons = mode;
        TouchButtons& t = w.level();
        w.step();
        w.touch(1);
        w.step();
        w.tap(KeyCode::Space);
        w.step();
        EXPECT_EQ(t.shown(), mode == TouchButtonsMode::On);
        EXPECT_EQ(t.buttons[0]->activeSelf(), mode == TouchButtonsMode::On);
    }
}

TEST(TouchButtons, TheDownButtonOverAThinFloorFollowsThemAndTheirSize) {
    TouchWorld w;
    TouchButtons& hud = w.level();
    // A child of the HUD that is not in its `buttons` list, so it is ButtonDownSome that has to
    // make it follow the others.
    GameObject& down = w.create("ButtonDown", &hud.gameObject());
    down.addComponent<UIImage>();
    down.addComponent<UIButton>();
    ButtonDownSome& some = down.addComponent<ButtonDownSome>();
    w.step();
    some.Some();  // the hero stands on a thin floor, no finger seen yet
    EXPECT_FALSE(down.getComponent<UIButton>()->enabled());
    // Only the components are switched off. The object stays active, and a lookup by name still
    // returns it.
    EXPECT_EQ(w.scene().find("ButtonDown"), &down) << "the floor still finds it";

    w.touch(1);
    w.step();
    // Some is called again because the touch came after the first call.
    some.Some();
    EXPECT_TRUE(down.getComponent<UIButton>()->enabled());
    EXPECT_TRUE(down.getComponent<UIImage>()->enabled());

    // The size from the settings applies to every touch button, at once.
    UIRect& jump = hud.buttons[0]->addComponent<UIRect>();
    UIRect& downRect = down.addComponent<UIRect>();
    // Changed in mid-level, after both rects exist; a single step has to bring the new scale to
    // the listed button and to the down button.
    Settings::current(w.engine).touchButtonSize = 1.5f;
    w.step();
    for (UIRect* r : {&jump, &downRect}) {
        EXPECT_FLOAT_EQ(r->localScale.x, 1.5f);
        EXPECT_FLOAT_EQ(r->localScale.y, 1.5f);
    }
}

}  // namespace

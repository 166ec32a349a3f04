// Keyboard and joystick focus: arrows move between screen buttons, Return presses.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"

namespace canopy {

class FocusProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void Pressed(const std::string& what) { calls.push_back(what); }
};

CANOPY_REFLECT(FocusProbe) { t.method("Pressed", &FocusProbe::Pressed); }

namespace {

// A 3x2 grid of buttons under a navigation, 200 apart:
//   A B C     (y 500)
//   D E F     (y 300)
class Focus : public ::testing::Test {
protected:
    Focus() {
        ui = &world.engine.addSubsystem<UISystem>();
        ui->setScreen({1280, 720});
        probe = &world.add<FocusProbe>("Probe");
        menu = &canvas("Menu", 0);
        nav = &menu->addComponent<UINavigation>();
        const char* names = "ABCDEF";
        for (int i = 0; i < 6; ++i) button(std::string(1, names[i]), {400.0f + 200 * (i % 3), 500.0f - 200 * (i / 3)}, *menu);
    }

    GameObject& canvas(const std::string& name, int order) {
        GameObject& c = world.create(name);
        c.addComponent<Canvas>().sortingOrder = order;
        return c;
    }
    UIButton& button(const std::string& name, Vec2 at, GameObject& parent) {
        GameObject& o = world.create(name, &parent);
        auto& r = o.addComponent<UIRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = at;
        r.size = {120, 80};
        o.addComponent<UIImage>();
        auto& b = o.addComponent<UIButton>();
        b.onClick = {UICall::on(probe->gameObject(), "Pressed", name)};
        return b;
    }
    std::string focus() const { return ui->focused() ? ui->focused()->gameObject().name : "-"; }
    // One key, one frame; the focus after it.
    std::string press(KeyCode k) {
        world.tap(k);
        world.step();
        return focus();
    }

    test::World world;
    UISystem* ui = nullptr;
    FocusProbe* probe = nullptr;
    GameObject* menu = nullptr;
    UINavigation* nav = nullptr;
};

}  // namespace

TEST_F(Focus, TheFirstKeyShowsTheFocusThenArrowsMoveToTheNearestButton) {
    world.step();
    EXPECT_EQ(focus(), "-");
    EXPECT_EQ(press(KeyCode::Down), "A") << "the first key only shows the focus, top left";
    EXPECT_EQ(press(KeyCode::Right), "B");
    EXPECT_EQ(press(KeyCode::Right), "C");
    EXPECT_EQ(press(KeyCode::Right), "C") << "no wrapping at the edge";
    EXPECT_EQ(press(KeyCode::Down), "F");
    EXPECT_EQ(press(KeyCode::Left), "E");
    EXPECT_EQ(press(KeyCode::Up), "B");
    EXPECT_TRUE(probe->calls.empty());
    press(KeyCode::Return);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"B"});
}

TEST_F(Focus, TheJoystickPadStickAndSouthButtonDoTheSame) {
    nav->firstSelected = world.scene().find("Menu/E")->getComponent<UIButton>();
    world.pressButton(kDpadLeft);
    world.step();
    EXPECT_EQ(focus(), "E") << "the first move shows the designer's first button";
    world.releaseButton(kDpadLeft);
    InputEvent stick;
    stick.type = InputEvent::Type::StickX;
    stick.value = 0.9f;
    world.input().queue(stick);
    world.step(5);
    EXPECT_EQ(focus(), "F") << "a push of the stick moves once, however long it is held";
    world.pressButton(0);
    world.step();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"F"});
}

TEST_F(Focus, LockedAndCoveredButtonsAreSkippedAndATouchHidesTheFocus) {
    world.scene().find("Menu/B")->getComponent<UIButton>()->interactable = false;
    // A picture laid over E (a lock cover) keeps pointers and keys out.
    GameObject& cover = world.create("Cover", menu);
    auto& r = cover.addComponent<UIRect>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = {600, 300};
    r.size = {120, 80};
    cover.addComponent<UIImage>();
    press(KeyCode::Right);
    EXPECT_EQ(press(KeyCode::Right), "C") << "B cannot be pressed, so the focus passes it";
    EXPECT_EQ(press(KeyCode::Down), "F");
    EXPECT_EQ(press(KeyCode::Left), "D") << "E is covered";
    InputEvent t;
    t.type = InputEvent::Type::TouchDown;
    t.touchId = -1;
    t.position = {10, 10};
    world.input().queue(t);
    world.step();
    EXPECT_EQ(focus(), "-");
}

TEST_F(Focus, ButtonsOutsideANavigationAndBelowATopPanelAreLeftAlone) {
    GameObject& hud = canvas("HUD", 5);
    button("Jump", {100, 100}, hud);  // touch buttons of a level take no keys
    press(KeyCode::Right);
    EXPECT_EQ(press(KeyCode::Left), "A");

    GameObject& pause = canvas("Pause", 10);
    pause.addComponent<UINavigation>();
    button("Resume", {640, 400}, pause);
    button("Quit", {640, 250}, pause);
    EXPECT_EQ(press(KeyCode::Down), "Resume") << "the panel on top takes the keys";
    EXPECT_EQ(press(KeyCode::Down), "Quit");
    pause.setActive(false);
    EXPECT_EQ(press(KeyCode::Down), "A") << "back on the menu when the panel goes";
}

TEST_F(Focus, TheKeysReachWhatAFreshLayoutPlacesAndNothingIsLaidOutWithNoNavigationOnScreen) {
    // Under the menu a level's touch buttons, over it a covering panel, and
    // a focus that moves while the menu itself changes.
    GameObject& hud = canvas("HUD", -5);
    button("Jump", {100, 100}, hud);
    GameObject& top = canvas("Top", 5);
    GameObject& cover = world.create("Cover", &top);
    auto& r = cover.addComponent<UIRect>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = {1000, 400};
    r.size = {120, 80};
    cover.addComponent<UIImage>();
    auto same = [&](const char* when) {
        const std::vector<UINode> fresh = ui->layout(world.scene()), keys = ui->navigationLayout(world.scene());
        auto from = std::find_if(fresh.begin(), fresh.end(), [&](const UINode& n) { return n.object == menu; });
        ASSERT_NE(from, fresh.end()) << when;
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(fresh.end() - from)) << when << ": the menu and what is drawn over it";
        for (std::size_t i = 0; i < keys.size(); ++i, ++from) {
            const UINode &k = keys[i], &f = *from;
            EXPECT_EQ(k.object, f.object) << when << " #" << i;
            EXPECT_EQ(k.rect, f.rect) << when << " " << f.object->name;
            EXPECT_EQ(k.scale, f.scale) << when << " " << f.object->name;
            EXPECT_EQ(k.alpha, f.alpha) << when << " " << f.object->name;
            EXPECT_EQ(k.interactable, f.interactable) << when << " " << f.object->name;
            EXPECT_EQ(k.blocksRaycasts, f.blocksRaycasts) << when << " " << f.object->name;
        }
    };
    press(KeyCode::Right);
    EXPECT_EQ(press(KeyCode::Right), "B");
    same("after two keys");
    // B moves under the cover, C goes, the menu half fades: the next key sees it.
    world.scene().find("Menu/B")->getComponent<UIRect>()->anchoredPosition = {1000, 400};
    world.scene().find("Menu/C")->setActive(false);
    menu->addComponent<UIGroup>().alpha = 0.5f;
    EXPECT_EQ(press(KeyCode::Down), "A") << "B, covered now, cannot keep the focus: it shows again at the top left";
    EXPECT_EQ(press(KeyCode::Right), "E") << "C is gone and B covered: the nearest that way is below";
    EXPECT_EQ(press(KeyCode::Up), "A");
    same("after the menu changed");

    menu->setActive(false);
    EXPECT_TRUE(ui->navigationLayout(world.scene()).empty()) << "no navigation on screen: nothing to lay out";
    EXPECT_EQ(press(KeyCode::Right), "-");
}

TEST_F(Focus, DownFromAWideButtonTakesTheRowBelowBeforeAButtonFurtherOnStraightBeneath) {
    // The main menu's shape: a wide button, two side by side under it, and
    // one more under those, straight beneath the first.
    GameObject& main = canvas("Main", 5);
    main.addComponent<UINavigation>().firstSelected = button("Play", {640, 480}, main);
    for (auto [name, at] : {std::pair{"Options", Vec2{480, 400}}, {"Reset", {800, 400}}, {"Quit", {640, 320}}})
        button(name, at, main);
    for (const char* name : {"Play", "Options", "Reset", "Quit"})
        world.scene().find(std::string("Main/") + name)->getComponent<UIRect>()->size = {288, 72};
    const std::pair<KeyCode, const char*> steps[] = {
        {KeyCode::Down, "Play"}, {KeyCode::Down, "Options"}, {KeyCode::Right, "Reset"},
        {KeyCode::Down, "Quit"}, {KeyCode::Up, "Options"},   {KeyCode::Up, "Play"},
    };
    for (const auto& [key, want] : steps) EXPECT_EQ(press(key), want);
}

}  // namespace canopy

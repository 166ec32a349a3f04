#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"

namespace canopy {

// Records the entry points buttons call, in order.
class UiProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void Down() { calls.push_back(gameObject().name + ".Down"); }
    void Up() { calls.push_back(gameObject().name + ".Up"); }
    void Click() { calls.push_back(gameObject().name + ".Click"); }
    void Buy(int price) { calls.push_back("Buy " + std::to_string(price)); }
};

CANOPY_REFLECT(UiProbe) {
    t.method("Down", &UiProbe::Down).method("Up", &UiProbe::Up).method("Click", &UiProbe::Click);
    t.method("Buy", &UiProbe::Buy);
}

namespace {

class Buttons : public ::testing::Test {
protected:
    Buttons() {
        world.engine.addSubsystem<UISystem>().setScreen({1280, 720});
        canvas = &world.create("Canvas");
        canvas->addComponent<Canvas>();
        probe = &world.create("Probe").addComponent<UiProbe>();
    }

    // A 200x100 button centred at reference point (x, y) whose three
    // events call the probe's entry points by "Object/Component.Method".
    UIButton& button(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = world.create(name, parent ? parent : canvas);
        auto& r = o.addComponent<UIRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.anchoredPosition = at;
        r.size = {200, 100};
        o.addComponent<UIImage>();
        auto& b = o.addComponent<UIButton>();
        b.onPointerDown = {UICall::to("Probe/UiProbe.Down")};
        b.onPointerUp = {UICall::to("Probe/UiProbe.Up")};
        b.onClick = {UICall::to("Probe/UiProbe.Click")};
        return b;
    }

    // Reference points equal screen pixels at 1280x720; y is up in layout, down on screen.
    void touch(InputEvent::Type type, int id, Vec2 ref) {
        InputEvent e;
        e.type = type;
        e.touchId = id;
        e.position = {ref.x, 720 - ref.y};
        world.input().queue(e);
    }
    void down(int id, Vec2 at) { touch(InputEvent::Type::TouchDown, id, at); }
    void up(int id, Vec2 at) { touch(InputEvent::Type::TouchUp, id, at); }
    void move(int id, Vec2 to) { touch(InputEvent::Type::TouchMove, id, to); }

    test::World world;
    GameObject* canvas = nullptr;
    UiProbe* probe = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(Buttons, PointerDownThenUpThenClick) {
    button("Jump", {300, 300});
    down(1, {300, 300});
    world.step();
    EXPECT_EQ(probe->calls, Calls{"Probe.Down"});
    world.step(3);
    EXPECT_EQ(probe->calls, Calls{"Probe.Down"});
    up(1, {300, 300});
    world.step();
    EXPECT_EQ(probe->calls, (Calls{"Probe.Down", "Probe.Up", "Probe.Click"}));
}

TEST_F(Buttons, LiftingElsewhereGivesUpButNoClick) {
    button("Jump", {300, 300});
    down(-1, {300, 300});
    world.step();
    move(-1, {900, 600});
    up(-1, {900, 600});
    world.step();
    EXPECT_EQ(probe->calls, (Calls{"Probe.Down", "Probe.Up"}));
}

TEST_F(Buttons, ATapBetweenTwoFramesStillPresses) {
    button("Jump", {300, 300});
    down(1, {300, 300});
    up(1, {300, 300});
    world.step();
    EXPECT_EQ(probe->calls, (Calls{"Probe.Down", "Probe.Up", "Probe.Click"}));
}

TEST_F(Buttons, GroupsAndSwitchesLockButtons) {
    GameObject& panel = world.create("Panel", canvas);
    auto& group = panel.addComponent<UIGroup>();
    UIButton& b = button("Buy", {300, 300}, &panel);
    const struct {
        const char* what;
        float alpha;
        bool groupInteractable, buttonInteractable, buttonEnabled;
        bool works;
    } cases[] = {
        {"faded out and locked", 0, false, true, true, false},
        {"faded out", 0, true, true, true, false},
        {"visible but locked", 1, false, true, true, false},
        {"button not interactable", 1, true, false, true, false},
        {"button switched off", 1, true, true, false, false},
        {"everything on", 1, true, true, true, true},
    };
    for (const auto& c : cases) {
        group.alpha = c.alpha;
        group.interactable = c.groupInteractable;
        b.interactable = c.buttonInteractable;
        b.setEnabled(c.buttonEnabled);
        probe->calls.clear();
        down(1, {300, 300});
        world.step();
        up(1, {300, 300});
        world.step();
        EXPECT_EQ(!probe->calls.empty(), c.works) << c.what;
    }
}

TEST_F(Buttons, AnImageOnTopCoversAButton) {
    button("Jump", {300, 300});
    GameObject& cover = world.create("Cover", canvas);
    cover.addComponent<UIImage>();  // no rect: fills the canvas
    down(1, {300, 300});
    world.step();
    EXPECT_TRUE(probe->calls.empty());
    cover.getComponent<UIImage>()->raycastTarget = false;
    up(1, {300, 300});
    down(2, {300, 300});
    world.step();
    EXPECT_EQ(probe->calls, Calls{"Probe.Down"});
}

TEST_F(Buttons, EachFingerPressesItsOwnButton) {
    GameObject& runner = world.create("Runner");
    auto& runProbe = runner.addComponent<UiProbe>();
    UIButton& run = button("Run", {200, 150});
    run.onPointerDown = {UICall::to("Runner/Down")};
    run.onPointerUp = {UICall::to("Runner/Up")};
    run.onClick.clear();
    button("Jump", {1000, 150});

    down(1, {200, 150});  // hold run
    world.step();
    EXPECT_TRUE(run.pressed());
    for (int i = 0; i < 2; ++i) {  // tap jump twice with a second finger
        down(2, {1000, 150});
        world.step();
        up(2, {1000, 150});
        world.step();
    }
    EXPECT_TRUE(run.pressed());
    EXPECT_EQ(runProbe.calls, Calls{"Runner.Down"});
    EXPECT_EQ(probe->calls, (Calls{"Probe.Down", "Probe.Up", "Probe.Click", "Probe.Down", "Probe.Up", "Probe.Click"}));
    up(1, {200, 150});
    world.step();
    EXPECT_EQ(runProbe.calls, (Calls{"Runner.Down", "Runner.Up"}));
    EXPECT_FALSE(run.pressed());
}

TEST_F(Buttons, CallsByObjectWithAnArgumentAndBadTargets) {
    UIButton& b = button("Offer", {300, 300});
    b.onPointerDown.clear();
    b.onPointerUp.clear();
    b.onClick = {UICall::on(probe->gameObject(), "Buy", 50),
                 UICall::to("Nobody/UiProbe.Buy"), UICall::to("Probe/UiProbe.Sell"),
                 UICall::to("Probe/Click")};
    test::LogCapture log;
    down(1, {300, 300});
    up(1, {300, 300});
    world.step();
    EXPECT_EQ(probe->calls, (Calls{"Buy 50", "Probe.Click"}));
    EXPECT_TRUE(log.contains("button \"Offer\": no object for \"Nobody/UiProbe.Buy\""));
    EXPECT_TRUE(log.contains("has no entry point \"Probe/UiProbe.Sell\""));
}

// Object references by name, as a scene file gives them.
class ByName : public FieldContext {
public:
    explicit ByName(test::World& w) : world_(w) {}
    GameObject* resolveObject(const Json& ref) override {
        return ref.is_string() ? world_.scene().find(ref.get<std::string>()) : nullptr;
    }
    AssetCache& assets() override { return world_.engine.assets; }

private:
    test::World& world_;
};

TEST_F(Buttons, BindingsReadFromData) {
    UIButton& b = button("Offer", {300, 300});
    ByName context(world);
    const FieldInfo* onClick = TypeRegistry::instance().find("UIButton")->field("onClick");
    onClick->set(b, Json::parse(R"(["Probe/UiProbe.Click", {"object": "Probe", "method": "Buy", "argument": 20}])"), context);
    b.onPointerDown.clear();
    b.onPointerUp.clear();
    down(1, {300, 300});
    up(1, {300, 300});
    world.step();
    EXPECT_EQ(probe->calls, (Calls{"Probe.Click", "Buy 20"}));
    EXPECT_EQ(onClick->get(b)[1]["object"], "Probe");
    for (const char* bad : {R"([3])", R"([{"argument": 1}])", R"([{"object": "Nobody", "method": "Buy"}])"})
        EXPECT_ANY_THROW(onClick->set(b, Json::parse(bad), context)) << bad;
}

TEST_F(Buttons, BindingsAreReflectedAndCopied) {
    UIButton& b = button("Jump", {300, 300});
    const TypeInfo* info = TypeRegistry::instance().find("UIButton");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->field("onClick")->get(b), Json::array({"Probe/UiProbe.Click"}));
    auto copy = info->clone(b);
    EXPECT_EQ(static_cast<UIButton&>(*copy).onPointerDown.front().target, "Probe/UiProbe.Down");
    for (const char* type : {"Canvas", "UIRect", "UIText", "UIImage", "UIGroup"}) {
        const TypeInfo* t = TypeRegistry::instance().find(type);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_TRUE(t->clone) << type;
    }
}

}  // namespace
}  // namespace canopy

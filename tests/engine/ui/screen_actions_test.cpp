// The small entry points screens are made of: panels shown and hidden by
// buttons, calls made at start, scene links.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/ui/screen_actions.h"
#include "support/harness.h"

namespace canopy {

class StartProbe : public Behaviour {
public:
    int opened = 0;
    void Open() { ++opened; }
};

CANOPY_REFLECT(StartProbe) { t.method("Open", &StartProbe::Open); }

TEST(ScreenActions, APanelIsShownAndHiddenByCallsEvenWhileHidden) {
    test::World w;
    GameObject& panel = w.create("Confirm");
    panel.addComponent<UIPanel>();
    panel.setActive(false);
    GameObject& button = w.create("Reset");
    ASSERT_TRUE(UICall::on(panel, "Show").invoke(button));
    EXPECT_TRUE(panel.activeSelf());
    UICall::on(panel, "Toggle").invoke(button);
    EXPECT_FALSE(panel.activeSelf());
    UICall::on(panel, "Toggle").invoke(button);
    UICall::on(panel, "Hide").invoke(button);
    EXPECT_FALSE(panel.activeSelf());
}

TEST(ScreenActions, StartCallsRunOnceWhenTheObjectStarts) {
    test::World w;
    GameObject& fade = w.create("Fade");
    auto& probe = fade.addComponent<StartProbe>();
    fade.addComponent<StartCalls>().calls = {UICall::to("Open"), UICall::to("Open")};
    w.step(3);
    EXPECT_EQ(probe.opened, 2);
}

TEST(ScreenActions, ASceneLinkLoadsItsSceneAfterItsDelay) {
    test::World w;
    w.engine.scenes.setSceneList({"Test", "Shop"});
    w.engine.scenes.addCodeScene("Shop", [](Engine&, const std::string&) {});
    auto& link = w.add<SceneLink>("ShopButton");
    link.scene = "Shop";
    link.delay = 1;
    link.Load();
    w.stepSeconds(0.9f);
    EXPECT_EQ(w.engine.scenes.activeName(), "");
    w.stepSeconds(0.15f);
    EXPECT_EQ(w.engine.scenes.activeName(), "Shop");

    test::LogCapture log;
    auto& lost = w.add<SceneLink>("Lost");
    lost.scene = "Nowhere";
    lost.Load();
    w.step();
    EXPECT_TRUE(log.contains("no scene \"Nowhere\""));
    EXPECT_EQ(w.engine.scenes.activeName(), "Shop");
}

}  // namespace canopy

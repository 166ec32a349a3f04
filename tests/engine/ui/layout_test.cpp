#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"

namespace canopy {
namespace {

ScreenRect rectOf(const std::vector<UINode>& nodes, const GameObject& o) {
    for (auto& n : nodes)
        if (n.object == &o) return n.rect;
    ADD_FAILURE() << o.name << " not laid out";
    return {};
}

// A jump button 160x160, 40 reference pixels in from the bottom-right corner.
class Layout : public ::testing::Test {
protected:
    Layout() {
        canvas = &world.create("Canvas");
        canvas->addComponent<Canvas>();
        jump = &world.create("Jump", canvas);
        auto& r = jump->addComponent<UIRect>();
        r.anchorMin = r.anchorMax = r.pivot = {1, 0};
        r.anchoredPosition = {-40, 40};
        r.size = {160, 160};
    }
    test::World world;
    GameObject* canvas = nullptr;
    GameObject* jump = nullptr;
};

TEST_F(Layout, TheCanvasScalesFromItsReferenceToTheScreen) {
    const struct {
        const char* shape;
        Vec2 screen;
        ScreenRect safe;
        float scale;
        ScreenRect jump;
    } cases[] = {
        {"16:9 reference", {1280, 720}, {0, 0, 1280, 720}, 1, {1080, 520, 160, 160}},
        {"16:9 full HD", {1920, 1080}, {0, 0, 1920, 1080}, 1.5f, {1620, 780, 240, 240}},
        {"19.5:9 phone", {2340, 1080}, {0, 0, 2340, 1080}, 1.5f, {2040, 780, 240, 240}},
        // A notch on each side: the button keeps its distance from the safe edge.
        {"19.5:9 phone with notch", {2340, 1080}, {132, 0, 2076, 1017}, 1.5f, {1908, 717, 240, 240}},
        {"4:3 tablet", {1024, 768}, {0, 0, 1024, 768}, 0.8f, {864, 608, 128, 128}},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(canvasScale(*canvas->getComponent<Canvas>(), c.screen), c.scale) << c.shape;
        const ScreenRect r = rectOf(layoutCanvases(world.scene(), c.screen, c.safe), *jump);
        EXPECT_NEAR(r.x, c.jump.x, 1e-3) << c.shape;
        EXPECT_NEAR(r.y, c.jump.y, 1e-3) << c.shape;
        EXPECT_NEAR(r.w, c.jump.w, 1e-3) << c.shape;
        EXPECT_NEAR(r.h, c.jump.h, 1e-3) << c.shape;
        EXPECT_LE(r.x + r.w, c.safe.x + c.safe.w) << c.shape;
        EXPECT_LE(r.y + r.h, c.safe.y + c.safe.h) << c.shape;
    }
}

TEST_F(Layout, LocalScaleGrowsARectAndItsChildrenAboutThePivot) {
    GameObject& icon = world.create("Icon", jump);
    auto& ir = icon.addComponent<UIRect>();
    ir.anchorMin = {0, 0};
    ir.anchorMax = {1, 1};
    ir.size = {-20, -20};  // stretched, 10 in from each edge
    jump->getComponent<UIRect>()->localScale = {2, 2, 1};
    const auto nodes = layoutCanvases(world.scene(), {1280, 720}, {0, 0, 1280, 720});
    // Pivot at the bottom-right corner (1240, 680 on screen) stays put.
    const ScreenRect j = rectOf(nodes, *jump);
    EXPECT_NEAR(j.x, 920, 1e-3);
    EXPECT_NEAR(j.y, 360, 1e-3);
    EXPECT_NEAR(j.w, 320, 1e-3);
    const ScreenRect i = rectOf(nodes, icon);
    EXPECT_NEAR(i.x, 940, 1e-3);
    EXPECT_NEAR(i.w, 280, 1e-3);
}

TEST_F(Layout, GroupsMultiplyDownAndHiddenObjectsAreLeftOut) {
    auto& outer = canvas->addComponent<UIGroup>();
    outer.alpha = 0.5f;
    auto& inner = jump->addComponent<UIGroup>();
    inner.alpha = 4;  // kept within 0..1
    inner.interactable = false;
    GameObject& hidden = world.create("Hidden", canvas);
    hidden.setActive(false);
    const auto nodes = layoutCanvases(world.scene(), {1280, 720}, {0, 0, 1280, 720});
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_FLOAT_EQ(nodes[1].alpha, 0.5f);
    EXPECT_FALSE(nodes[1].interactable);
    EXPECT_TRUE(nodes[0].interactable);
}

}  // namespace
}  // namespace canopy

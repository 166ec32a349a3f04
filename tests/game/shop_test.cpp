// The upgrade shop's offers, the resize button and the screen orientation.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "support/harness.h"
#include "ui/button_resizes.h"
#include "ui/button_upgrade.h"
#include "ui/screen_rotation.h"

using namespace canopy;
using namespace canopy::game;

namespace {
// A shop: the game manager and seven offer objects (0 is never touched).
struct Shop {
    canopy::test::World w;
    GameManager* gm = nullptr;
    ButtonUpgrade* shop = nullptr;
    std::vector<GameObject*> offers;

    Shop(int healts, int mana, std::vector<bool> activeAtStart = std::vector<bool>(7, true)) {
        auto& m = w.create("GameManager");
        m.tag = "GM";
        gm = &m.addComponent<GameManager>();
        gm->healts = healts;
        gm->mana = mana;
        auto& s = w.create("Shop");
        shop = &s.addComponent<ButtonUpgrade>();
        for (int i = 0; i < 7; ++i) {
            auto& o = w.create("Offer" + std::to_string(i));
            o.setActive(activeAtStart[static_cast<size_t>(i)]);
            offers.push_back(&o);
            shop->UseUpgrade.emplace_back(&o);
        }
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* o : offers) out.push_back(o->activeSelf());
        return out;
    }
    int stored(const char* key) { return Platform::of(w.engine).prefs().get(key, -1); }
};
}  // namespace

TEST(ButtonUpgrade, ShowsExactlyTheNextOfferOfEachKind) {
    struct Case {
        int healts, mana;
        std::vector<bool> shown;  // elements 0 to 6
        int lifeStage, manaStage;
    };
    const std::vector<Case> cases = {
        {0, 0, {true, true, false, false, true, false, false}, 2, 2},
        {1, 1, {true, false, true, true, false, true, true}, 2, 2},  // level 1 leaves the third offer as it was
        {2, 2, {true, false, false, true, false, false, true}, 3, 3},
        {3, 0, {true, false, false, false, true, false, false}, 4, 2},
        {3, 3, {true, false, false, false, false, false, false}, 4, 4},
        {7, -1, {true, true, true, true, true, true, true}, 1, 1},  // unknown levels change nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "healts " << c.healts << ", mana " << c.mana);
        Shop s(c.healts, c.mana);
        s.w.step();
        s.gm->healts = c.healts;  // as bought, whatever the save file says
        s.gm->mana = c.mana;
        s.w.step();
        EXPECT_EQ(s.shown(), c.shown);
        EXPECT_EQ(s.shop->OpenUpgrade, c.lifeStage);
        EXPECT_EQ(s.shop->OpenUpgradeMP, c.manaStage);
    }
}

TEST(ButtonUpgrade, ABuyShowsTheNextOfferNextFrameAndTheStoredStageTrailsByAFrame) {
    Shop s(1, 0);
    s.w.step();
    EXPECT_EQ(s.shop->OpenUpgrade, 2);
    EXPECT_EQ(s.stored("OpenUpgrade"), 1) << "the first frame stores the start value";
    s.w.step();
    EXPECT_EQ(s.stored("OpenUpgrade"), 2);
    s.gm->coins = 1000;
    s.gm->CoinsUpgrade2(1000);
    EXPECT_EQ(s.gm->healts, 2);
    EXPECT_TRUE(std::filesystem::exists(Platform::of(s.w.engine).dataFolder() / "saveGame.dat"))
        << "a purchase saves, into the run's data folder";
    EXPECT_TRUE(s.offers[2]->activeSelf()) << "not before the shop's next frame";
    s.w.step();
    EXPECT_FALSE(s.offers[2]->activeSelf());
    EXPECT_TRUE(s.offers[3]->activeSelf());
    EXPECT_EQ(s.shop->OpenUpgrade, 3);
    EXPECT_EQ(s.stored("OpenUpgrade"), 2) << "one frame behind";
    s.w.step();
    EXPECT_EQ(s.stored("OpenUpgrade"), 3);
    EXPECT_EQ(s.stored("OpenUpgradeMP"), 2);
}

TEST(ButtonUpgrade, TheStartTakesTheStoredStagesAndAShortOfferListIsReported) {
    canopy::test::LogCapture log;
    Shop s(9, 9);
    Platform::of(s.w.engine).prefs().set("OpenUpgrade", 3);
    s.w.step();
    EXPECT_EQ(s.shop->OpenUpgrade, 3) << "read from the store at start";
    EXPECT_EQ(s.shop->OpenUpgradeMP, 1) << "absent: the field's own value";
    s.shop->UseUpgrade.resize(3);
    s.gm->mana = 0;
    s.w.step(2);
    EXPECT_TRUE(log.contains("UseUpgrade has no offer 4")) << testing::PrintToString(log.lines);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("UseUpgrade") != std::string::npos; }),
              1)
        << "said once";
}

TEST(ButtonResizes, ResizeSetsSixTimesAndASecondResizeKeepsIt) {
    canopy::test::World w;
    auto& o = w.create("Button");
    auto& rect = o.addComponent<UIRect>();
    auto& b = o.addComponent<ButtonResizes>();
    w.step();
    b.Resize();
    EXPECT_EQ(rect.localScale, (Vec3{6, 6, 1}));
    b.Resize();
    EXPECT_EQ(rect.localScale, (Vec3{6, 6, 1}));
}

TEST(ScreenRotation, AsksForLandscapeLeftWhenItsSceneStarts) {
    canopy::test::World w;
    w.create("Rotation").addComponent<ScreenRotation>();
    canopy::test::LogCapture log;
    w.step();
    EXPECT_EQ(Platform::of(w.engine).orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(log.contains("landscape left"));
}

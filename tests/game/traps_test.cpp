// Falling platforms, spikes, trap sprites, drop-through floors and hidden walls.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/tilemap_collider.h"
#include "engine/tiles/tilemap.h"
#include "hero_world.h"
#include "engine/physics/physics_fixture.h"
#include "ui/button_down_some.h"
#include "world/chao_colisao2.h"
#include "world/fade_hide_wall.h"
#include "world/platform_fall.h"
#include "world/spikes_up_down.h"
#include "world/spikes_up_down_auto.h"
#include "world/trigger_trap.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;

namespace {
Contact touchBy(GameObject& other) {
    Contact c;
    c.gameObject = &other;
    c.tag = other.tag;
    return c;
}
}  // namespace

TEST(PlatformFall, TwoLandingsMakeTwoFallsAndTheFirstDropsIt) {
    HeroWorld w;
    auto& o = w.create("Platform");
    o.transform.setPosition({-8, 3, 0});
    auto& rb = o.addComponent<Rigidbody>();
    rb.bodyType = BodyType::Kinematic;
    auto& box = o.addComponent<BoxCollider>();
    box.size = {3, 0.4f};
    auto& platform = o.addComponent<PlatformFall>();
    platform.fallDelay = 0.5f;
    Handle<GameObject> h(&o);
    w.step();
    platform.onCollisionEnter(touchBy(w.hero()));
    w.stepSeconds(0.2f);
    platform.onCollisionEnter(touchBy(w.hero()));
    EXPECT_EQ(w.scene().routineCount(), 2u);
    w.stepSeconds(0.25f);
    EXPECT_TRUE(rb.isKinematic()) << "holds still until the first wait is over";
    w.stepSeconds(0.1f);
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_TRUE(box.isTrigger) << "no longer solid";
    w.stepSeconds(0.3f);
    EXPECT_LT(o.transform.position().y, 3) << "falling";
    EXPECT_TRUE(h);
    w.stepSeconds(0.25f);
    EXPECT_FALSE(h) << "gone about 0.5 s after the first fall, the second does not postpone it";
}

TEST(PlatformFall, TheHeroLandingOnItStartsTheDrop) {
    HeroWorld w;
    auto& o = w.create("Platform");
    o.transform.setPosition({0, 3, 0});
    o.addComponent<Rigidbody>().bodyType = BodyType::Kinematic;
    o.addComponent<BoxCollider>().size = {3, 0.4f};
    o.addComponent<PlatformFall>().fallDelay = 0.2f;
    w.hero().transform.setPosition({0, 5, 0});
    Handle<GameObject> h(&o);
    w.stepSeconds(2);
    EXPECT_FALSE(h);
    EXPECT_LT(w.hero().transform.position().y, 1.5f) << "the hero fell with it to the ground";
}

TEST(SpikesUpDown, OneCycleOfFourSecondsAndNoSecondWhileItRuns) {
    HeroWorld w({}, [] {
        EngineConfig c;
        c.assetsDir = CANOPY_SOURCE_DIR "/assets";
        return c;
    }());
    auto& o = w.create("Spikes");
    o.transform.setPosition({6, 0.5f, 0});
    auto& area = o.addComponent<BoxCollider>();
    area.size = {2.5f, 2};
    area.isTrigger = true;
    o.addComponent<SpriteRenderer>();
    auto& anim = o.addComponent<Animator>();
    anim.setController(w.engine.assets.get<AnimatorController>("anim/spikes.anim.json"));
    auto& hurt = w.create("Hurt", &o);
    hurt.tag = "Spikes";
    hurt.setActive(false);
    o.addComponent<SpikesUpDown>();
    w.step();
    // The hero walks in and stays.
    w.hero().transform.setPosition({6, 1.02f, 0});
    w.step();
    EXPECT_FALSE(area.enabled());
    w.stepSeconds(0.5f);
    EXPECT_TRUE(anim.isInState("Up"));
    EXPECT_TRUE(hurt.activeSelf()) << "the points are out";
    EXPECT_EQ(w.scene().routineCount(), 1u);
    w.stepSeconds(2);
    EXPECT_FALSE(hurt.activeSelf());
    EXPECT_FALSE(area.enabled());
    w.stepSeconds(1.4f);
    EXPECT_FALSE(area.enabled()) << "still within the first 4 s";
    EXPECT_TRUE(anim.isInState("Down"));
    // On again at 4 s: the hero still standing there (asleep by now) is met
    // anew and the next cycle begins.
    w.stepSeconds(0.6f);
    EXPECT_FALSE(area.enabled());
    EXPECT_TRUE(anim.isInState("Up")) << "a second cycle for the hero who stayed";
}

TEST(SpikesUpDownAuto, TheAnimatorCyclesOnItsOwn) {
    canopy::test::World w([] {
        EngineConfig c;
        c.assetsDir = CANOPY_SOURCE_DIR "/assets";
        return c;
    }());
    w.engine.addSubsystem<Animation>();
    auto& o = w.create("Spikes");
    o.addComponent<SpriteRenderer>();
    auto& anim = o.addComponent<Animator>();
    anim.setController(w.engine.assets.get<AnimatorController>("anim/spikes.anim.json"));
    w.create("Hurt", &o).setActive(false);
    o.addComponent<SpikesUpDownAuto>();
    std::set<std::string> seen;
    for (int i = 0; i < 60 * 6; ++i) {
        w.step();
        seen.insert(std::string(anim.currentState()));
    }
    EXPECT_TRUE(anim.getBool("UpAuto") && anim.getBool("IdleAuto") && anim.getBool("DownAutoT"));
    EXPECT_EQ(seen, (std::set<std::string>{"Down", "Rise", "Up", "Sink"}));
}

TEST(TriggerTrap, ShowsWhileSomethingIsInsideAndTheFirstToLeaveHidesIt) {
    HeroWorld w;
    auto& trap = w.addTagged("Spikes", {-8, 0.3f}, {1, 0.6f});
    auto& sprite = trap.addComponent<SpriteRenderer>();
    trap.addComponent<TriggerTrap>();
    w.step();
    EXPECT_FALSE(sprite.enabled());
    auto rock = [&](float x) -> GameObject& {
        auto& r = w.create("Rock");
        r.transform.setPosition({x, 0.3f, 0});
        r.addComponent<Rigidbody>().gravityScale = 0;
        r.addComponent<CircleCollider>().radius = 0.2f;
        return r;
    };
    auto& a = rock(-8.2f);
    auto& b = rock(-7.8f);
    w.step();
    EXPECT_TRUE(sprite.enabled());
    a.transform.setPosition({-20, 5, 0});  // walks out
    w.step(2);
    EXPECT_FALSE(sprite.enabled()) << "hidden although the other is still inside";
    (void)b;
}

namespace {
// Two one-way floors, the hero standing on the first, and the down button.
struct FloorScene {
    HeroWorld w;
    std::vector<ChaoColisao2*> floors;
    ButtonDownSome* button = nullptr;
    UIImage* buttonImage = nullptr;

    FloorScene() {
        auto& b = w.create("ButtonDown");
        buttonImage = &b.addComponent<UIImage>();
        b.addComponent<UIButton>();
        button = &b.addComponent<ButtonDownSome>();
        for (float left : {-2.0f, 8.0f}) {
            auto& f = canopy::test::tileGround(w, {left, 3}, {"===="});
            f.name = "DropFloor";
            floors.push_back(&f.addComponent<ChaoColisao2>());
        }
        auto& check = w.create("GroundCheck", &w.hero());
        check.tag = "GroundCheckCollision";
        check.transform.setLocalPosition({0, -0.9f, 0});
        auto& c = check.addComponent<BoxCollider>();
        c.size = {0.6f, 0.3f};
        c.isTrigger = true;
        w.hero().transform.setPosition({0, 4.1f, 0});
        w.stepSeconds(0.5f);
    }
    bool open(int i) { return !floors[static_cast<size_t>(i)]->gameObject().getComponent<TilemapCollider>()->enabled(); }
};
}  // namespace

TEST(ChaoColisao2, StandingOnAFloorShowsTheDownButtonAndTheDownArrowOpensEveryFloor) {
    FloorScene s;
    EXPECT_NEAR(s.w.hero().transform.position().y, 4.0f, 0.1f) << "standing on the floor";
    EXPECT_TRUE(s.buttonImage->enabled()) << "the down button shows while the hero stands on a floor";
    s.w.tap(canopy::KeyCode::Down);
    s.w.step();
    EXPECT_TRUE(s.open(0));
    EXPECT_TRUE(s.open(1)) << "the down arrow opens every floor, wherever the hero stands";
    s.w.stepSeconds(0.32f);
    EXPECT_FALSE(s.open(0));
    EXPECT_FALSE(s.open(1));
    s.w.stepSeconds(0.5f);
    EXPECT_LT(s.w.hero().transform.position().y, 2) << "the hero dropped through";
    EXPECT_FALSE(s.buttonImage->enabled()) << "hidden once the hero is off the floor";
}

TEST(ChaoColisao2, TwoPressesOverlapAndTheButtonOpensOnlyItsOwnFloor) {
    FloorScene s;
    s.w.tap(canopy::KeyCode::Down);
    s.w.step();
    const float first = s.w.now();
    s.w.stepSeconds(0.1f);
    s.w.tap(canopy::KeyCode::Down);
    s.w.step();
    float closed = -1;
    while (closed < 0 && s.w.now() < first + 1) {
        s.w.step();
        if (!s.open(0)) closed = s.w.now();
    }
    EXPECT_NEAR(closed - first, 0.3f, 0.02f) << "the first routine closes it; the second's close changes nothing";
    s.w.stepSeconds(0.5f);
    EXPECT_FALSE(s.open(0));

    s.floors[1]->Down();
    EXPECT_TRUE(s.open(1));
    EXPECT_FALSE(s.open(0)) << "Down() opens only the floor it is called on";
}

TEST(ButtonDownSome, StartsHiddenAndUnpressableAndShowsOnRequest) {
    canopy::test::World w;
    auto& b = w.create("ButtonDown");
    auto& image = b.addComponent<UIImage>();
    auto& button = b.addComponent<UIButton>();
    auto& down = b.addComponent<ButtonDownSome>();
    w.step();
    EXPECT_FALSE(image.enabled());
    EXPECT_FALSE(button.enabled());
    down.Some();
    EXPECT_TRUE(image.enabled() && button.enabled());
    down.Aparece();
    EXPECT_FALSE(image.enabled() || button.enabled());
}

TEST(FadeHideWall, TwentyOneAlphasThenTheWallIsGoneAndASecondFadeDoesNotDelayIt) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "two fades" : "one fade");
        HeroWorld w;
        auto& wall = canopy::test::tileGround(w, {-9, 3}, {"#", "#", "#"});
        wall.getComponent<TilemapCollider>()->isTrigger = true;
        auto& renderer = wall.addComponent<TilemapRenderer>();
        renderer.color = {0.5f, 0.6f, 0.7f, 1};
        auto& fade = wall.addComponent<FadeHideWall>();
        Handle<GameObject> h(&wall);
        w.step();
        fade.onTriggerEnter(touchBy(w.hero()));
        const float start = w.now();
        std::vector<float> alphas{renderer.color.a};
        float red = renderer.color.r;  // read while the wall lives: the renderer goes with it
        while (h && w.now() < start + 2) {
            w.step();
            if (twice && w.now() - start > 0.099f && w.now() - start < 0.101f) fade.onTriggerEnter(touchBy(w.hero()));
            if (h && renderer.color.a != alphas.back()) alphas.push_back(renderer.color.a);
            if (h) red = renderer.color.r;
        }
        EXPECT_FALSE(h);
        EXPECT_NEAR(w.now() - start, 1.05f, 0.03f) << "gone when the first fade ends";
        if (twice) continue;
        ASSERT_EQ(alphas.size(), 21u);
        EXPECT_FLOAT_EQ(alphas.front(), 1.0f);
        EXPECT_NEAR(alphas.back(), 0.0f, 1e-6f);
        EXPECT_EQ(red, 0.5f) << "colour kept, alpha only";
    }
}

// What a player sees in the Sandbox, played in this process on the real
// scene and prefabs: the view at the start, a death in the pit, the
// checkpoint and the axe potion.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_files.h"
#include "engine/ui/widgets.h"
#include "player/hud.h"
#include "player/player.h"
#include "player/projectiles.h"
#include "support/level_engine.h"

using namespace canopy;

namespace {

struct Sandbox : test::LevelEngine {
    Sandbox() { EXPECT_TRUE(load("Sandbox")); }
    GameObject& object(std::string_view name) {
        GameObject* o = engine.scene.find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    GameObject& hero() { return object("Player"); }
    GameObject& camera() { return object("Main Camera"); }
    // The hero's whole sprite (about a unit each side of its origin) inside
    // the 11.25-unit-high, 16:9 view.
    bool heroOnScreen() {
        const Vec2 h = hero().transform.position2D(), c = camera().transform.position2D();
        return std::abs(h.y - c.y) + 1.0f < 11.25f / 2 && std::abs(h.x - c.x) + 0.5f < 10.0f;
    }
    bool played(std::string_view clip, std::string_view channelObject) {
        for (const PlayRecord& p : engine.subsystem<Audio>()->plays())
            if (p.clip == clip && p.object == channelObject) return true;
        return false;
    }
};

TEST(SandboxFeel, TheViewStartsOnTheHeroAndDoesNotGlide) {
    Sandbox s;
    s.step();
    const Vec2 first = s.camera().transform.position2D();
    const Vec2 hero = s.hero().transform.position2D();
    // The hero starts near the left wall: the camera's box holds the view at its corner.
    EXPECT_FLOAT_EQ(first.x, 10.0f);
    EXPECT_FLOAT_EQ(first.y, 5.625f);
    EXPECT_LT(hero.x, first.x);
    s.step(60);
    EXPECT_NEAR(s.camera().transform.position2D().x, first.x, 1e-3f);
    EXPECT_NEAR(s.camera().transform.position2D().y, first.y, 0.05f) << "no glide from the map's camera position";
}

TEST(SandboxFeel, ADeathInThePitHappensOnScreenAndThePoseStays) {
    Sandbox s;
    s.step();
    s.press(KeyCode::Right);
    auto* hero = s.hero().getComponent<game::Player>();
    int frames = 0;
    while (hero->isAlive && frames < 600) {
        if (frames == 178) s.release(KeyCode::Right);
        s.step();
        ++frames;
    }
    ASSERT_FALSE(hero->isAlive) << "the hero runs into the pit";
    EXPECT_TRUE(s.heroOnScreen()) << "it dies where the player sees it";
    s.step(150);  // 2.5 s: the reload comes at 3 s
    EXPECT_TRUE(s.heroOnScreen()) << "the body lies in the pit, in view";
    auto* anim = s.hero().getComponent<Animator>();
    EXPECT_EQ(anim->currentState(), "Death");
    EXPECT_EQ(s.hero().getComponent<SpriteRenderer>()->sprite()->frameName, "death_5")
        << "the death pose has played to its last frame";
}

TEST(SandboxFeel, TheArrowLeavesOnTheFrameWhereTheBowLetsGo) {
    Sandbox s;
    s.step(30);  // standing still
    auto* anim = s.hero().getComponent<Animator>();
    s.press(KeyCode::Up);
    s.release(KeyCode::Up);
    int lastDrawFrame = -1;
    for (int frames = 0; frames < 60 && s.engine.scene.findObjectsOfType<game::Flecha>().empty(); ++frames) {
        ASSERT_EQ(anim->currentState(), frames == 0 ? "Idle" : "Arrow") << "drawing the bow, frame " << frames;
        lastDrawFrame = anim->currentFrame();
        s.step();
    }
    ASSERT_FALSE(s.engine.scene.findObjectsOfType<game::Flecha>().empty()) << "the arrow leaves";
    EXPECT_EQ(lastDrawFrame, 4) << "the string held drawn up to the release";
    EXPECT_EQ(anim->currentState(), "Arrow");
    EXPECT_EQ(anim->currentFrame(), 5) << "the release frame shows with the new arrow";
}

TEST(SandboxFeel, AHitPlaysTheHurtFramesDuringTheFlash) {
    Sandbox s;
    s.step(30);
    auto* anim = s.hero().getComponent<Animator>();
    auto* sprite = s.hero().getComponent<SpriteRenderer>();
    s.hero().getComponent<game::Player>()->DamagePlayer();
    std::set<std::string> shown;
    for (int i = 0; i < 36; ++i) {
        s.step();
        if (sprite->enabled()) shown.insert(sprite->sprite()->frameName);
    }
    EXPECT_EQ(shown, (std::set<std::string>{"hurt_0", "hurt_1"})) << "the hurt frames in every shown moment of 0.6 s";
    s.step(12);
    EXPECT_EQ(anim->currentState(), "Idle") << "and back to standing while the flash goes on";
    EXPECT_TRUE(s.hero().getComponent<game::Player>()->invunerable);
}

TEST(SandboxFeel, TheCheckpointStandsOnTheGroundAndRaisesItsFlagWithItsOwnSound) {
    Sandbox s;
    s.step();
    GameObject& flag = s.object("CheckPoint");
    auto& physics = PhysicsWorld::of(s.engine);
    // The checkpoint is where the hero restarts, the hero's middle; its
    // flag's foot is the hero's half height lower, on the ground.
    const Vec2 foot = flag.transform.position2D() - Vec2{0, 0.98f};
    const LayerMask ground = physics.layers().mask({"Ground"});
    EXPECT_NE(physics.overlapPoint(foot - Vec2{0, 0.1f}, ground), nullptr) << "ground just under its foot";
    EXPECT_EQ(physics.overlapPoint(foot + Vec2{0, 0.1f}, ground), nullptr) << "and none just above";
    auto* anim = flag.getComponent<Animator>();
    s.step();
    EXPECT_EQ(anim->currentState(), "Down");
    s.hero().transform.setPosition({foot.x, foot.y + 1.0f, 0});
    s.step(2);
    EXPECT_EQ(anim->currentState(), "Raise");
    EXPECT_TRUE(s.played("sounds/checkpoint.wav", "Sound")) << "on the checkpoint's own channel";
    s.step(30);
    EXPECT_EQ(anim->currentState(), "Wave");
}

TEST(SandboxFeel, TheAxePotionIsTakenWithASound) {
    Sandbox s;
    s.step();
    GameObject& potion = s.object("PotionAxe");
    Handle<GameObject> held(&potion);
    s.hero().transform.setPosition({potion.transform.position().x, potion.transform.position().y + 0.5f, 0});
    s.step(2);
    EXPECT_EQ(held.get(), nullptr) << "gone from the world";
    EXPECT_TRUE(s.played("sounds/coin.wav", "Effects"));
    auto* icon = s.object("Axe").getComponent<game::HUDaxe>();
    ASSERT_NE(icon->image.get(), nullptr);
    EXPECT_TRUE(icon->image->enabled()) << "the axe shows on the HUD";
}

// Dropped loot lands on the ground and lets the hero walk through it: a life
// potion at full health stays where it fell, and a coin is still taken.
TEST(SandboxFeel, TheHeroWalksThroughDroppedLootAndStillTakesIt) {
    Sandbox s;
    s.step();
    auto drop = [&](const std::string& prefab, float x) -> GameObject& {
        scene::Report report;
        GameObject* tpl = scene::SceneFiles::of(s.engine).prefabs().get(prefab, report);
        EXPECT_NE(tpl, nullptr) << prefab << ": " << report.summary();
        return s.engine.scene.instantiate(*tpl, {x, 6, 0}, {});
    };
    GameObject& potion = drop("loot/PotionHPDrop", 9.5f);
    GameObject& coin = drop("loot/CoinDrop", 10.0f);
    const Handle<GameObject> coinLeft(&coin);
    s.step(60);
    const Vec2 landed = potion.transform.position2D();
    ASSERT_LT(landed.y, 6.0f) << "the potion fell";
    ASSERT_GT(landed.y, 3.0f) << "onto the ground";
    ASSERT_EQ(s.hero().getComponent<game::Player>()->health, 3) << "full health: the potion is not for drinking";
    s.press(KeyCode::Right);
    EXPECT_TRUE(s.until([&] { return s.hero().transform.position2D().x > landed.x + 1.5f; }, 3))
        << "the hero passes the potion";
    s.release(KeyCode::Right);
    s.step();
    EXPECT_NEAR(potion.transform.position2D().x, landed.x, 0.05f) << "not pushed along";
    EXPECT_FALSE(coinLeft) << "the coin on the way was taken";
}

}  // namespace

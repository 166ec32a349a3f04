// Boxes, blocks, shedding objects and tree doors.
#include <gtest/gtest.h>

#include <set>

#include "hero_world.h"
#include "world/bloco_destrutivel.h"
#include "world/box_destrutivel.h"
#include "world/break_object.h"
#include "world/door.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;

namespace {
EngineConfig seeded(std::uint64_t seed) {
    EngineConfig c;
    c.seed = seed;
    return c;
}
EngineConfig withAssets() {
    EngineConfig c;
    c.assetsDir = CANOPY_SOURCE_DIR "/assets";
    return c;
}

int countNamed(Scene& scene, const std::string& name) {
    int n = 0;
    for (auto& o : scene.objects()) n += o->alive() && !o->destroyPending() && o->name == name;
    return n;
}

// A box standing on the ground near the hero, with a common and a rare drop
// that float where they are flung (no gravity), so their velocity shows the
// force they were given.
struct BoxScene {
    HeroWorld w;
    BoxDestrutivel* box = nullptr;
    GameObject* common = nullptr;
    GameObject* rare = nullptr;

    explicit BoxScene(int health, std::uint64_t seed = 1) : w(HeroWorld::Options{}, seeded(seed)) {
        for (auto* name : {"Common", "Rare"}) {
            auto& t = w.engine.templates.createObject(name);
            auto& rb = t.addComponent<Rigidbody>();
            rb.gravityScale = 0;
            t.addComponent<CircleCollider>().isTrigger = true;
            (name == std::string("Common") ? common : rare) = &t;
        }
        auto& effect = w.engine.templates.createObject("Dust");
        auto& o = w.create("Box");
        o.tag = "Box";
        o.transform.setPosition({-8, 0.5f, 0});
        o.addComponent<Rigidbody>().constraints = Constraints::FreezeRotation;
        o.addComponent<BoxCollider>().size = {0.96f, 0.96f};
        o.addComponent<SpriteRenderer>();
        box = &o.addComponent<BoxDestrutivel>();
        box->health = health;
        box->bloodParticle = &effect;
        box->brokenParticle = &effect;
        box->loots = {common, rare};
        box->fxBroken = w.clip("box_broken");
        w.step(2);
    }
};
}  // namespace

TEST(BoxDestrutivel, AnAttackTouchingTheBoxHitsItAndEachHitFlashesAndHops) {
    BoxScene s(3);
    auto& punch = s.w.addTagged("Attack", {-8, 0.5f}, {0.8f, 0.9f});
    s.w.step();
    EXPECT_EQ(s.box->health, 2) << "an attack's trigger entering the solid box is one hit";
    auto* sprite = s.box->gameObject().getComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->color, Color::red());
    EXPECT_NEAR(s.w.camera().remainingShake(), 0.05f, 0.02f);
    s.w.step();
    EXPECT_GT(s.box->gameObject().getComponent<Rigidbody>()->velocity().y, 1) << "pushed up at the next step";
    s.w.scene().destroy(punch);
    s.w.stepSeconds(0.12f);
    EXPECT_EQ(sprite->color, Color::white());
    s.box->DamageEnemy();
    EXPECT_EQ(s.box->health, 1) << "hits during the flash count";
    EXPECT_EQ(sprite->color, Color::red());
    s.w.stepSeconds(1);
    EXPECT_TRUE(sprite->enabled()) << "still whole at 1 point";
}

TEST(BoxDestrutivel, BreakingShowsEffectsThenFlingsOneToFourPickupsAndGoesAfterTheLast) {
    BoxScene s(1);
    Handle<GameObject> boxObj(&s.box->gameObject());
    s.box->DamageEnemy();
    EXPECT_FLOAT_EQ(s.w.camera().remainingShake(), 0.3f) << "the strong shake replaces the light one";
    EXPECT_FALSE(s.box->gameObject().getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(s.box->gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(countNamed(s.w.scene(), "Dust"), 2) << "both effects";
    auto* audio = s.w.engine.subsystem<Audio>();
    ASSERT_FALSE(audio->plays().empty());
    EXPECT_EQ(audio->plays().back().clip, "sounds/box_broken.wav");

    // Pickups come one per 0.1 s; the box goes 0.1 s after the last.
    int dropped = 1;
    int frames = 0;
    while (boxObj && frames < 120) {
        s.w.step();
        ++frames;
        dropped = countNamed(s.w.scene(), "Common") + countNamed(s.w.scene(), "Rare");
    }
    ASSERT_FALSE(boxObj);
    EXPECT_GE(dropped, 1);
    EXPECT_LE(dropped, 4);
    EXPECT_NEAR(frames / 60.0f, 0.1f * dropped, 0.04f);
}

TEST(BoxDestrutivel, LootForcesSpanTheirRangeAndTheRareDropIsAQuarter) {
    // Many boxes, each broken in its own seeded world: every flung pickup gets
    // (x, 400) with x from -250 to 599, read back from its velocity.
    std::set<int> counts;
    int rare = 0, total = 0;
    float minX = 1e9f, maxX = -1e9f;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        BoxScene s(1, seed);
        s.box->DamageEnemy();
        s.w.stepSeconds(0.6f);
        int here = 0;
        for (auto& o : s.w.scene().objects()) {
            if (!o->alive() || (o->name != "Common" && o->name != "Rare")) continue;
            ++here;
            rare += o->name == "Rare";
            const Vec2 v = o->getComponent<Rigidbody>()->velocity();
            const float x = v.x * 60.0f;  // velocity change = force / mass * step
            EXPECT_NEAR(v.y * 60.0f, 400, 0.5f);
            EXPECT_GE(x, -250.5f);
            EXPECT_LE(x, 599.5f);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
        counts.insert(here);
        total += here;
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4}));
    EXPECT_LT(minX, -200);
    EXPECT_GT(maxX, 540);
    EXPECT_NEAR(static_cast<float>(rare) / total, 0.25f, 0.12f);
}

TEST(BoxDestrutivel, ABoxWithoutItsTwoDropsSaysSoAndStillGoes) {
    canopy::test::LogCapture log;
    BoxScene s(1, 7);
    s.box->loots.resize(1);
    s.box->loots[0].reset();
    Handle<GameObject> boxObj(&s.box->gameObject());
    s.box->DamageEnemy();
    s.w.stepSeconds(0.6f);
    EXPECT_FALSE(boxObj);
    EXPECT_TRUE(log.contains("\"Box\": loots has no entry"));
}

TEST(BlocoDestrutivel, TheFinalHitShakesHardAndRemovesTheBlockAtOnce) {
    HeroWorld w;
    auto& o = w.create("Block");
    o.transform.setPosition({-8, 0.5f, 0});
    o.addComponent<Rigidbody>().constraints = Constraints::FreezeRotation;
    o.addComponent<BoxCollider>();
    auto& sprite = o.addComponent<SpriteRenderer>();
    auto& block = o.addComponent<BlocoDestrutivel>();
    block.health = 2;
    Handle<GameObject> h(&o);
    w.step(2);
    block.DamageEnemy();
    EXPECT_FLOAT_EQ(w.camera().remainingShake(), 0.05f);
    EXPECT_EQ(sprite.color, Color::red());
    w.stepSeconds(0.12f);
    EXPECT_EQ(sprite.color, Color::white());
    block.DamageEnemy();
    EXPECT_FLOAT_EQ(w.camera().remainingShake(), 0.3f) << "the strong shake replaces the light one";
    EXPECT_TRUE(h) << "gone at the end of the frame";
    w.step();
    EXPECT_FALSE(h);
}

TEST(BreakObject, ShedsAPieceAtEveryHitAndBreaksAtTheFirstOnlyWithoutHealth) {
    for (int health : {3, 0}) {
        HeroWorld w;
        auto& piece = w.engine.templates.createObject("Piece");
        auto& o = w.addTagged("Untagged", {-8, 1});
        auto& shed = o.addComponent<BreakObject>();
        shed.health = health;
        shed.brokenbit = &piece;
        Handle<GameObject> h(&o);
        w.step();
        for (int hit = 0; hit < 3 && h; ++hit) {
            auto& arrow = w.addTagged("Attack", {-8, 1});
            arrow.addComponent<Rigidbody>().gravityScale = 0;  // projectiles carry a body
            w.step();
            w.scene().destroy(arrow);
            w.step();
        }
        EXPECT_EQ(static_cast<bool>(h), health > 0) << "health " << health;
        EXPECT_EQ(countNamed(w.scene(), "Piece"), health > 0 ? 3 : 1) << "health " << health;
    }
}

namespace {
struct DoorScene {
    HeroWorld w{HeroWorld::Options{}, withAssets()};
    Door* door = nullptr;
    Inventory* ring = nullptr;
    UIImage* axeIcon = nullptr;
    std::shared_ptr<const game::Key> axe;

    DoorScene() {
        ring = &w.hero().addComponent<Inventory>();
        auto& icon = w.create("Axe");
        axeIcon = &icon.addComponent<UIImage>();
        icon.addComponent<HUDaxe>();
        auto k = std::make_shared<game::Key>();
        k->keyName = "Axe";
        axe = w.engine.assets.put<game::Key>("keys/Axe.key.json", k);
        auto& o = w.create("TreeDoor");
        o.transform.setPosition({3, 0, 0});
        o.addComponent<SpriteRenderer>();
        o.addComponent<Animator>().setController(w.engine.assets.get<AnimatorController>("anim/tree_door.anim.json"));
        auto& c = o.addComponent<BoxCollider>();
        c.size = {0.9f, 4};
        c.offset = {0.05f, 2};
        door = &o.addComponent<Door>();
        door->key = axe;
        door->fxDoor = w.clip("door");
        door->fxTreeFalling = w.clip("tree_falling");
        w.step(2);
    }
    void walkInto() {
        w.press(canopy::KeyCode::Right);
        w.stepSeconds(1.2f);
        w.release(canopy::KeyCode::Right);
        w.step();
    }
    int plays(const std::string& clip) {
        int n = 0;
        for (auto& p : w.engine.subsystem<Audio>()->plays()) n += p.clip == clip;
        return n;
    }
};
}  // namespace

TEST(Door, WithoutTheAxeTheTreeStandsHoweverOftenTheHeroWalksIntoIt) {
    DoorScene s;
    s.walkInto();
    s.walkInto();
    EXPECT_LT(s.w.hero().transform.position().x, 3) << "blocked";
    EXPECT_TRUE(s.door->anim->isInState("Stand"));
    EXPECT_EQ(s.plays("sounds/door.wav"), 0);
}

TEST(Door, WithTheAxeTheTreeFallsTakesTheAxeAndOpensTheWay) {
    DoorScene s;
    s.ring->AddKey(s.axe);
    s.axeIcon->setEnabled(true);
    s.w.press(canopy::KeyCode::Right);
    const float start = s.w.now();
    float touched = -1;
    for (int i = 0; i < 240 && touched < 0; ++i) {
        s.w.step();
        if (!s.ring->CheckKey(s.axe)) touched = s.w.now();
    }
    ASSERT_GT(touched, start) << "the hero reached the door";
    EXPECT_FALSE(s.axeIcon->enabled()) << "the axe icon goes with the axe";
    s.w.stepSeconds(0.45f);
    EXPECT_EQ(s.plays("sounds/door.wav"), 0);
    s.w.stepSeconds(0.1f);
    EXPECT_EQ(s.plays("sounds/door.wav"), 1);
    EXPECT_EQ(s.plays("sounds/tree_falling.wav"), 0);
    s.w.stepSeconds(0.2f);
    EXPECT_EQ(s.plays("sounds/tree_falling.wav"), 1);
    EXPECT_TRUE(s.door->anim->isInState("FallTree"));
    s.w.stepSeconds(1.5f);
    s.w.release(canopy::KeyCode::Right);
    s.w.step();
    EXPECT_GT(s.w.hero().transform.position().x, 4) << "the fallen tree no longer blocks the path";
}

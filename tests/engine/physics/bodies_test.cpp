// Bodies on tile ground: resting, sliding, forces, constraints, kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_fixture.h"

using namespace canopy;
using namespace canopy::test;

namespace {
constexpr float kDt = 1.0f / 60.0f;
}

TEST(Bodies, BoxDroppedOnTileGroundComesToRestWithoutJitter) {
    World w;
    tileGround(w, {0, 0}, {"##########", "##########"});
    GameObject& b = box(w, "Crate", {4.3f, 3.0f});
    w.stepSeconds(3);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        w.step();
        const float y = b.transform.position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_LT(hi - lo, 1e-5f);
    // Resting on the surface at y = 0, give or take the simulation's skin.
    EXPECT_NEAR(lo, 0.5f, 0.03f);
    EXPECT_NEAR(b.transform.position().x, 4.3f, 1e-3f);
    EXPECT_NEAR(b.transform.eulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FALSE(b.getComponent<Rigidbody>()->isAwake());
}

TEST(Bodies, SlidingOverAHundredTilesKeepsItsSpeed) {
    World w;
    std::string row(110, '#');
    // Tiles of two kinds side by side: the seams between them must not show.
    for (size_t i = 0; i < row.size(); i += 3) row[i] = '.';
    GameObject& ground = tileGround(w, {0, 0}, {row, row});
    ground.getComponent<TilemapCollider>()->allTiles = true;
    ground.getComponent<TilemapCollider>()->friction = 0;
    GameObject& b = box(w, "Slider", {1, 0.6f}, {0.9f, 0.9f});
    b.getComponent<BoxCollider>()->friction = 0;
    w.stepSeconds(1);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setVelocity({8, 0});
    float minVx = 1e9f, maxAbsVy = 0;
    while (b.transform.position().x < 102 && w.engine.time.frameCount < 2000) {
        w.step();
        minVx = std::min(minVx, rb->velocity().x);
        maxAbsVy = std::max(maxAbsVy, std::fabs(rb->velocity().y));
    }
    EXPECT_GE(b.transform.position().x, 102);
    EXPECT_NEAR(minVx, 8.0f, 1e-3f);
    EXPECT_LT(maxAbsVy, 1e-3f);
    EXPECT_NEAR(b.transform.eulerAngles().z, 0.0f, 0.05f);
}

// A tile with no solid neighbour is one piece of ground like the end of a
// longer run: a body resting on it, sliding off it, running into its side,
// jumping up into it from below or rolling over it moves as it would at the
// same face of a run of five tiles.
TEST(Bodies, ALoneTileHoldsBodiesAsTheEndOfARowDoes) {
    struct Case {
        const char* what;
        float rowLeft;  // the five-tile run's left edge; the lone tile spans x 0 to 1, y -1 to 0
        Vec2 start, velocity;
        bool circle;
        bool turns = false;  // free to turn (a crate) or upright (the hero)
    };
    const Case cases[] = {
        {"resting on top", -2, {0.5f, 1.0f}, {0, 0}, false},
        {"sliding off the right edge", -4, {0.5f, 0.41f}, {3, 0}, false},
        {"tipping off the right edge", -4, {0.5f, 0.41f}, {3, 0}, false, true},
        {"running into the left face", 0, {-2, -0.5f}, {6, 0}, false},
        {"jumping up into the bottom", -2, {0.5f, -3}, {0, 8}, false},
        {"rolling off the right edge", -4, {0.5f, 0.31f}, {3, 0}, true, true},
    };
    struct Frame {
        Vec2 at, velocity;
    };
    auto run = [](const Case& c, bool lone) {
        World w;
        GameObject& ground = lone ? tileGround(w, {0, 0}, {"#"}) : tileGround(w, {c.rowLeft, 0}, {"#####"});
        ground.getComponent<TilemapCollider>()->friction = 0;
        GameObject& b = w.create("Body");
        b.transform.setPosition({c.start, 0});
        auto& rb = b.addComponent<Rigidbody>();
        if (!c.turns) rb.constraints = Constraints::FreezeRotation;
        Collider& shape = c.circle ? static_cast<Collider&>(b.addComponent<CircleCollider>())
                                   : static_cast<Collider&>(b.addComponent<BoxCollider>());
        if (c.circle) b.getComponent<CircleCollider>()->radius = 0.3f;
        else b.getComponent<BoxCollider>()->size = {0.8f, 0.8f};
        shape.friction = 0;
        w.step();
        rb.setVelocity(c.velocity);
        std::vector<Frame> frames;
        for (int i = 0; i < 90; ++i) {
            w.step();
            frames.push_back({b.transform.position2D(), rb.velocity()});
        }
        return frames;
    };
    for (const Case& c : cases) {
        const std::vector<Frame> lone = run(c, true), row = run(c, false);
        float apart = 0, speedApart = 0;
        for (std::size_t i = 0; i < lone.size(); ++i) {
            apart = std::max(apart, distance(lone[i].at, row[i].at));
            speedApart = std::max(speedApart, distance(lone[i].velocity, row[i].velocity));
        }
        // Upright bodies move alike within a few millionths of a unit; a crate
        // tipping over the corner is held a moment longer by the box than by
        // an outline's corner (a hundredth of a tile after a second and a half).
        EXPECT_LT(apart, c.turns ? 0.02f : 1e-4f) << c.what;
        EXPECT_LT(speedApart, c.turns ? 0.02f : 1e-3f) << c.what;
    }
    // What each case comes to, on the lone tile.
    auto last = [&](int k) { return run(cases[k], true).back(); };
    EXPECT_NEAR(last(0).at.y, 0.4f, 0.03f);  // on the top face, where it fell
    EXPECT_NEAR(last(0).at.x, 0.5f, 1e-4f);
    for (int k : {1, 2, 5}) {
        EXPECT_LT(last(k).at.y, -1.0f) << cases[k].what;  // over the edge and falling
        EXPECT_GE(last(k).velocity.x, 3.0f) << cases[k].what;
    }
    EXPECT_NEAR(last(3).at.x, -0.4f, 0.03f);  // stopped at the face, not caught on it
    EXPECT_LT(last(3).at.y, -1.5f);
    EXPECT_LT(last(4).at.y, -1.4f);  // knocked back down
}

TEST(Bodies, ForceForOneStepChangesVelocityByForceOverMassTimesStep) {
    struct Case {
        float mass, force;
        bool unfreezeRotation;  // freeing the rotation keeps the mass too
    };
    for (Case c : {Case{1, 100, false}, Case{2, 100, false}, Case{0.5f, 30, false}, Case{1, 100, true}}) {
        World w;
        GameObject& o = w.create("Pushed");
        auto& rb = o.addComponent<Rigidbody>();
        o.addComponent<BoxCollider>().size = {1.5f, 0.3f};
        rb.mass = c.mass;
        rb.gravityScale = 0;
        if (c.unfreezeRotation) rb.constraints = Constraints::FreezeRotation;
        w.step();
        if (c.unfreezeRotation) rb.setConstraints(Constraints::FreezePositionX);
        rb.addForce({0, c.force});
        w.step();
        EXPECT_EQ(rb.velocity().y, c.force / c.mass * kDt) << "mass " << c.mass;
        // Applied over that one step only.
        w.step(3);
        EXPECT_EQ(rb.velocity().y, c.force / c.mass * kDt) << "mass " << c.mass;
    }
}

TEST(Bodies, ForceWithGravityAddsToTheFall) {
    World w;
    GameObject& o = w.create("Falling");
    auto& rb = o.addComponent<Rigidbody>();
    o.addComponent<CircleCollider>();
    w.step();
    const float before = rb.velocity().y;
    rb.addForce({0, 100});
    w.step();
    EXPECT_NEAR(rb.velocity().y - before, (100.0f - 9.81f) * kDt, 1e-5f);
}

TEST(Bodies, FreezeXHoldsUnderForcesAndContacts) {
    World w;
    tileGround(w, {-10, 0}, {std::string(20, '#')});
    GameObject& held = box(w, "Held", {0, 3});
    auto* rb = held.getComponent<Rigidbody>();
    rb->setConstraints(Constraints::FreezePositionX);
    GameObject& ram = box(w, "Ram", {-4, 0.6f});
    ram.getComponent<Rigidbody>()->mass = 20;
    ram.getComponent<Rigidbody>()->setVelocity({12, 0});
    for (int i = 0; i < 180; ++i) {
        rb->addForce({i % 2 ? 900.0f : -400.0f, 0});
        w.step();
        ASSERT_EQ(held.transform.position().x, 0.0f) << "step " << i;
        ASSERT_EQ(rb->velocity().x, 0.0f);
    }
    // Still free to fall and to be pushed about otherwise.
    EXPECT_NEAR(held.transform.position().y, 0.5f, 0.05f);
    EXPECT_GT(ram.transform.position().x, -4.0f);
}

TEST(Bodies, ConstraintsReplaceEachOtherRotationIncluded) {
    World w;
    GameObject& o = box(w, "Enemy", {0, 0});
    auto* rb = o.getComponent<Rigidbody>();
    rb->setFreezeRotation(true);
    EXPECT_TRUE(rb->freezeRotation());
    rb->setConstraints(Constraints::FreezePositionX);
    EXPECT_FALSE(rb->freezeRotation());
    rb->setAngularVelocity(90);
    w.step(30);
    EXPECT_GT(std::fabs(o.transform.eulerAngles().z), 10.0f);
    rb->setConstraints(Constraints::FreezePositionY);
    const float y = o.transform.position().y;
    rb->setVelocity({3, 5});
    w.step(10);
    EXPECT_EQ(o.transform.position().y, y);
    EXPECT_GT(o.transform.position().x, 0.3f);
}

TEST(Bodies, TurningBodiesTurnTheirTransformAndChildren) {
    World w;
    GameObject& o = box(w, "Crate", {0, 0});
    GameObject& child = w.create("Marker", &o);
    child.transform.setLocalPosition({1, 0, 0});
    auto* rb = o.getComponent<Rigidbody>();
    rb->gravityScale = 0;
    rb->angularDrag = 0;
    rb->setAngularVelocity(90);
    w.step(30);  // half a second: 45 degrees
    EXPECT_NEAR(rb->rotation(), 45.0f, 0.5f);
    EXPECT_NEAR(o.transform.eulerAngles().z, rb->rotation(), 1e-3f);
    EXPECT_NEAR(child.transform.position().x, std::cos(rb->rotation() * 3.14159265f / 180), 1e-4f);
    EXPECT_NEAR(child.transform.position().y, std::sin(rb->rotation() * 3.14159265f / 180), 1e-4f);
}

TEST(Bodies, TurnsPastAHalfTurnKeepTheObjectsAngleWithTheBody) {
    // The object's angle follows the body's as it goes round, either way;
    // it must not gain a whole turn each step once past half a turn.
    for (float speed : {250.0f, -250.0f}) {
        World w;
        GameObject& o = box(w, "Crate", {0, 0});
        auto* rb = o.getComponent<Rigidbody>();
        rb->gravityScale = 0;
        rb->angularDrag = 0;
        rb->setAngularVelocity(speed);
        w.step(60);
        EXPECT_NEAR(std::fabs(rb->rotation()), 250.0f, 1.0f) << speed;
        EXPECT_NEAR(o.transform.localEulerAngles().z, rb->rotation(), 0.01f) << speed;
    }
}

TEST(Bodies, KinematicPlatformHoldsStillThenFallsWhenMadeDynamic) {
    World w;
    GameObject& p = box(w, "Platform", {0, 5}, {3, 0.5f});
    auto* rb = p.getComponent<Rigidbody>();
    rb->setKinematic(true);
    GameObject& rider = box(w, "Rider", {0, 6});
    w.stepSeconds(1);
    EXPECT_EQ(p.transform.position().y, 5.0f);
    EXPECT_NEAR(rider.transform.position().y, 5.75f, 0.05f);
    rb->setKinematic(false);
    w.stepSeconds(0.5f);
    EXPECT_LT(p.transform.position().y, 4.0f);
    EXPECT_LT(rider.transform.position().y, 5.0f);
}

TEST(Bodies, ObjectsMovedByCodeTakeTheirCollidersAlong) {
    World w;
    // A flier without a body and one with a kinematic body, both moved by setting positions.
    GameObject& loose = box(w, "Toucan", {0, 10}, {1, 1}, false);
    GameObject& carried = box(w, "Ghost", {5, 10});
    carried.getComponent<Rigidbody>()->setKinematic(true);
    w.step();
    loose.transform.setPosition({20, 3, 0});
    carried.transform.setPosition({25, 3, 0});
    w.step();
    auto& phys = physics(w);
    EXPECT_EQ(phys.overlapPoint({20, 3}), loose.getComponent<Collider>());
    EXPECT_EQ(phys.overlapPoint({25, 3}), carried.getComponent<Collider>());
    EXPECT_EQ(phys.overlapPoint({0, 10}), nullptr);
    EXPECT_EQ(carried.transform.position().x, 25.0f);
}

TEST(Bodies, DrawOffsetGlidesFromThePreviousStep) {
    World w;
    GameObject& o = box(w, "Runner", {0, 0});
    auto* rb = o.getComponent<Rigidbody>();
    rb->gravityScale = 0;
    rb->setVelocity({6, 0});
    w.step(2);
    // One step moved it 0.1: half way between steps it is drawn 0.05 behind.
    EXPECT_NEAR(rb->drawOffset(0.5f).x, -0.05f, 1e-5f);
    EXPECT_NEAR(rb->drawOffset(1.0f).x, 0.0f, 1e-6f);
    o.transform.setPosition({100, 0, 0});  // a jump, not motion
    w.step();
    EXPECT_NEAR(rb->drawOffset(0.0f).x, -0.1f, 1e-4f);
}

TEST(Bodies, SpawnedCopiesGetBodiesOfTheirOwnAndTemplatesNone) {
    World w;
    GameObject& tpl = w.engine.templates.createObject("Coin");
    auto& trb = tpl.addComponent<Rigidbody>();
    trb.mass = 0.25f;
    trb.gravityScale = 2;
    auto& tc = tpl.addComponent<CircleCollider>();
    tc.radius = 0.3f;
    tc.isTrigger = true;
    EXPECT_FALSE(trb.simulated());
    GameObject& copy = w.scene().instantiate(tpl, {1, 2, 0}, {});
    auto* rb = copy.getComponent<Rigidbody>();
    auto* c = copy.getComponent<CircleCollider>();
    ASSERT_TRUE(rb && c);
    EXPECT_TRUE(rb->simulated());
    EXPECT_TRUE(c->simulated());
    EXPECT_EQ(rb->mass, 0.25f);
    EXPECT_EQ(rb->gravityScale, 2.0f);
    EXPECT_EQ(c->radius, 0.3f);
    EXPECT_TRUE(c->isTrigger);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    rb->addForce({0, 400});  // the loot fling, right after spawning
    w.step();
    EXPECT_NEAR(rb->velocity().y, (400.0f / 0.25f - 2 * 9.81f) * kDt, 1e-3f);
    EXPECT_FALSE(trb.simulated());
}

// An animation event that switches on a child with a collider may be the
// first use of physics, inside another module's hook: adding the physics
// module then must not disturb the loop over modules.
TEST(Bodies, FirstColliderInsideAnotherModulesHookAddsThePhysicsModuleSafely) {
    struct Animator : Subsystem {
        GameObject* child = nullptr;
        void afterUpdate(Engine&) override {
            if (child) child->setActive(true);
            child = nullptr;
        }
    };
    World w;
    auto& anim = w.engine.addSubsystem<Animator>();
    // More modules after it, up to the list's capacity, so that one more moves it.
    w.engine.addSubsystem<Subsystem>();
    while (w.engine.subsystems().size() < w.engine.subsystems().capacity()) w.engine.addSubsystem<Subsystem>();
    GameObject& hero = w.create("Hero");
    GameObject& punch = w.create("PunchArea", &hero);
    punch.setActive(false);
    punch.addComponent<BoxCollider>().isTrigger = true;
    EXPECT_EQ(w.engine.subsystem<PhysicsWorld>(), nullptr);
    anim.child = &punch;
    w.step(2);
    ASSERT_NE(w.engine.subsystem<PhysicsWorld>(), nullptr);
    EXPECT_TRUE(punch.getComponent<Collider>()->simulated());
}

// The shooters and fliers on the game's prefabs: the attack timer, the
// monkeys' throw, the projectiles on the hero, the toucan's chase range, the
// ghost's hits and the dragon's quiet death.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/attack_timer.h"
#include "enemies/dragon_enemy.h"
#include "enemies/ghost.h"
#include "enemies/monkey.h"
#include "enemies/monkey_attack.h"
#include "enemies/monkey_white.h"
#include "enemies/port_pirate.h"
#include "enemies/project_parabole.h"
#include "enemies/tucano.h"
#include "enemy_world.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::EnemyWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The monkeys' feet reach 0.15 lower than the test level's spawn assumes.
constexpr float kMonkeyLift = 0.15f;

// Frames of `frames` at 60 fps in which the timer begins an attack, with the
// hero at `distance(frame)`.
template <class Distance>
std::vector<int> attackFrames(int frames, float interval, float range, Distance distance, bool atacou = false) {
    std::vector<int> at;
    float contagem = 0;
    for (int f = 0; f < frames; ++f)
        enemy::attackTimer(distance(f), range, interval, atacou, contagem, kFrame, [&] { at.push_back(f); });
    return at;
}

GameObject* newest(EnemyWorld& w, const std::string& name) {
    GameObject* last = nullptr;
    for (auto& o : w.scene().objects())
        if (o->alive() && !o->destroyPending() && o->name == name) last = o.get();
    return last;
}

}  // namespace

TEST(AttackTimer, FirstOnTheFirstFrameInRangeThenOnceAWholeIntervalOfFramesHasPassed) {
    // 0.26 s is 15.6 frames: the count reaches it on the 16th frame, so the
    // attacks are 16 frames apart, not 15.6.
    EXPECT_EQ(attackFrames(50, 0.26f, 5, [](int) { return 5.0f; }), (std::vector<int>{0, 16, 32, 48}))
        << "in range exactly at the limit";
    EXPECT_TRUE(attackFrames(50, 0.26f, 5, [](int) { return 5.01f; }).empty());
    // Coming in range at frame 10: the first attack that frame.
    EXPECT_EQ(attackFrames(30, 0.26f, 5, [](int f) { return f < 10 ? 9.0f : 1.0f; }), (std::vector<int>{10, 26}));
    // An interval once begun runs out wherever the hero goes, and the next
    // attack waits for the hero's return.
    EXPECT_EQ(attackFrames(55, 0.26f, 5, [](int f) { return f == 0 || f >= 40 ? 1.0f : 9.0f; }),
              (std::vector<int>{0, 40}));
    // A designer's true: a first interval runs from the first frame without an attack.
    EXPECT_EQ(attackFrames(40, 0.26f, 5, [](int) { return 1.0f; }, true), (std::vector<int>{16, 32}));
    // An interval at or below one frame: an attack every frame.
    EXPECT_EQ(attackFrames(4, kFrame, 5, [](int) { return 1.0f; }), (std::vector<int>{0, 1, 2, 3}));
}

// The monkey throws the way it faces when the shot leaves, 0.8 s after the
// wind-up began: a flip in between sends it to the new side, from 0.55 on
// that side; without one it throws left with the hero behind it.
TEST(Monkey, ReadsItsSideWhenTheShotLeavesAfterTheWindUp) {
    for (bool flipDuringWindUp : {false, true}) {
        SCOPED_TRACE(flipDuringWindUp ? "flipped during the wind-up" : "no flip");
        EnemyWorld w;
        GameObject& m = w.spawnEdited("Monkey", 0, [&](GameObject& e) { e.getComponent<Monkey>()->player = &w.hero(); }, kMonkeyLift);
        auto& monkey = *m.getComponent<Monkey>();
        w.parkHero({4, 1.02f});  // behind it: it starts facing -x
        w.step();
        ASSERT_TRUE(monkey.atacou) << "the hero is within range";
        w.stepSeconds(0.4f);
        EXPECT_EQ(newest(w, "MonkeyAttack"), nullptr) << "still winding up";
        EXPECT_LT(std::fabs(m.getComponent<Rigidbody>()->velocity().x), 0.01f) << "held still through the wind-up";
        if (flipDuringWindUp) monkey.Flip();
        w.stepSeconds(0.45f);
        GameObject* shot = newest(w, "MonkeyAttack");
        ASSERT_NE(shot, nullptr);
        const float side = flipDuringWindUp ? 1.0f : -1.0f;
        EXPECT_NEAR(w.scene().find("Monkey/ArrowSpawn")->transform.position().x - m.transform.position().x, side * 0.55f,
                    0.01f)
            << "the launch point moved to that side";
        const float x0 = shot->transform.position().x;
        w.step(6);
        EXPECT_GT((shot->transform.position().x - x0) * side, 0.4f) << "it flies to that side";
    }
}

TEST(Monkey, KilledDuringItsWindUpNeverThrowsAndLeavesBloodAndItsDrop) {
    EnemyWorld w;
    GameObject& m = w.spawnEdited("Monkey", 0, [&](GameObject& e) {
        auto* monkey = e.getComponent<Monkey>();
        monkey->player = &w.hero();
        monkey->health = 1;
    }, kMonkeyLift);
    w.parkHero({-4, 1.02f});
    w.step(10);
    const Handle<GameObject> alive(&m);
    w.strike(m);
    w.step();
    EXPECT_FALSE(alive) << "gone in the frame of the hit";
    EXPECT_EQ(w.countNamed("Blood"), 1);
    EXPECT_EQ(w.countTagged("Coin"), 1) << "its one dropped item";
    EXPECT_GT(w.camera().remainingShake(), 0) << "the last hit still shakes the view";
    w.stepSeconds(1.0f);
    EXPECT_EQ(newest(w, "MonkeyAttack"), nullptr);
}

// Each projectile on the hero takes one hit; what it does to ground differs.
TEST(Projectiles, HitTheHeroOnceAndStopOnGroundOrPassThroughIt) {
    struct Case {
        const char* prefab;
        bool stopsOnGround;
        int bloodOnHero;
    };
    const Case cases[] = {
        {"MonkeyAttack", true, 0}, {"GhostAttack", false, 0}, {"SnakeBossAttack", false, 1},
        {"SnakeHeadAttack", false, 1}, {"ParaboleBall", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        {
            EnemyWorld w;
            w.parkHero({2, 1.02f});
            w.step(5);
            const int before = w.player().health;
            w.scene().instantiate(w.prefab(std::string("projectiles/") + c.prefab), {2, 1.2f, 0}, {});
            w.step(3);
            EXPECT_EQ(w.player().health, before - 1);
            EXPECT_EQ(w.countNamed(c.prefab), 0) << "gone on the hero";
            // The hero's trigger and ground check meet it in the same step
            // and may add a burst of their own.
            EXPECT_GE(w.countNamed("Blood"), c.bloodOnHero);
        }
        {
            EnemyWorld w;
            // Into the floor (tagged "Ground"), far from the hero, not moving.
            GameObject& p = w.scene().instantiate(w.prefab(std::string("projectiles/") + c.prefab), {5, -0.3f, 0}, {});
            if (auto* body = p.getComponent<Rigidbody>()) body->gravityScale = 0;
            if (auto* ma = p.getComponent<MonkeyAttack>()) ma->speed = 0;
            w.step(3);
            EXPECT_EQ(w.countNamed(c.prefab), c.stopsOnGround ? 0 : 1);
        }
    }
}

TEST(Projectiles, AColliderTaggedPlayerWithoutTheHeroStopsTheShotAndNobodyIsHurt) {
    EnemyWorld w;
    w.addTagged("Player", {6, 1}, {1, 1});
    w.scene().instantiate(w.prefab("projectiles/MonkeyAttack"), {6, 1, 0}, {});
    w.step(3);
    EXPECT_EQ(w.countNamed("MonkeyAttack"), 0);
    EXPECT_EQ(w.player().health, 3);
}

// Every bump of the hero into the launcher lobs one ball 0.8 s later.
TEST(ProjectParabole, EachBumpOfTheHeroLobsOneBallLater) {
    EnemyWorld w;
    GameObject& launcher = w.scene().instantiate(w.prefab("enemies/ProjectParabole"), {6, 0, 0}, {});
    w.step(2);
    for (int bump = 0; bump < 3; ++bump) {
        Contact c;
        c.gameObject = &w.hero();
        c.tag = "Player";
        launcher.getComponent<ProjectParabole>()->onCollisionEnter(c);
        w.step(3);
    }
    EXPECT_EQ(w.countNamed("ParaboleBall"), 0) << "still in their 0.8 s";
    w.stepSeconds(0.78f);
    EXPECT_EQ(w.countNamed("ParaboleBall") + w.countNamed("Impact"), 3);
}

TEST(MonkeyWhite, LobsToTheSideOfItsLaunchVelocityWhereverTheHeroIs) {
    for (float heroX : {-4.0f, 4.0f}) {
        SCOPED_TRACE(heroX);
        EnemyWorld w;
        GameObject& m = w.spawnEdited("MonkeyWhite", 0, [&](GameObject& e) { e.getComponent<MonkeyWhite>()->player = &w.hero(); }, kMonkeyLift);
        w.parkHero({heroX, 1.02f});
        w.stepSeconds(0.85f);
        GameObject* ball = newest(w, "ParaboleBall");
        ASSERT_NE(ball, nullptr);
        EXPECT_LT(ball->getComponent<Rigidbody>()->velocity().x, 0) << "xVelo of the prefab is negative";
        EXPECT_EQ(w.plays("sounds/monkey_throw.wav"), 1);
        (void)m;
    }
}

// The chase range becomes 10 once the second-long pause after the first hit
// is over, whatever the designer had set: a toucan of range 3 then chases
// from 8 away, one of range 20 no longer from 15.
TEST(Tucano, ChasesFromUpToTenAfterItsFirstHit) {
    struct Case {
        float designerRange;
        float heroAway;
        bool chases;
    };
    for (const Case& c : {Case{3, 8, true}, Case{20, 15, false}}) {
        SCOPED_TRACE(c.designerRange);
        EnemyWorld w;
        GameObject& t = w.spawnEdited("Tucano", 0, [&](GameObject& e) { e.getComponent<Tucano>()->distanceAttack = c.designerRange; }, 3);
        auto& tucano = *t.getComponent<Tucano>();
        w.parkHero({-18, 1.02f});
        w.step();
        w.strike(t, {0, 0});
        w.step(2);
        EXPECT_EQ(tucano.distanceAttack, 0) << "paused";
        EXPECT_EQ(tucano.atualHealth, 1);
        w.stepSeconds(1.1f);
        EXPECT_EQ(tucano.distanceAttack, 10);
        w.parkHero({t.transform.position().x + c.heroAway, 1.02f});
        const float x0 = t.transform.position().x;
        w.step(30);
        EXPECT_EQ(tucano.isMoving, c.chases);
        EXPECT_EQ(t.transform.position().x > x0 + 0.5f, c.chases);
        EXPECT_FALSE(t.getComponent<SpriteRenderer>()->flipX) << "faces the hero on its right";
    }
}

TEST(Tucano, DeadItFliesOnUnseenForThreeSecondsWhileItsLootFalls) {
    EnemyWorld w;
    GameObject& t = w.spawnEdited("Tucano", 0, [&](GameObject& e) { e.getComponent<Tucano>()->health = 1; }, 3);
    w.step();
    w.strike(t, {0, 0});
    w.step(2);
    EXPECT_FALSE(t.getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(t.getComponent<PolygonCollider>()->enabled());
    const Handle<GameObject> alive(&t);
    w.stepSeconds(2.8f);
    EXPECT_TRUE(alive);
    EXPECT_GE(w.countTagged("Coin") + w.countTagged("HP"), 1);
    w.stepSeconds(0.3f);
    EXPECT_FALSE(alive);
}

// No invulnerability: every "Attack" contact takes one health, 0.05 s apart too.
TEST(Ghost, EveryHitCountsWithoutInvulnerability) {
    EnemyWorld w;
    GameObject& g = w.spawnEdited("Ghost", 0, [&](GameObject& e) { e.getComponent<Ghost>()->player = &w.hero(); }, 2);
    w.step();
    auto& ghost = *g.getComponent<Ghost>();
    w.strike(g, {0, 0});
    w.step(3);
    w.strike(g, {0, 0});
    w.step(3);
    EXPECT_EQ(ghost.health, 1);
    const Handle<GameObject> alive(&g);
    w.strike(g, {0, 0});
    w.step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(w.plays("sounds/enemy_death.wav"), 1);
    EXPECT_EQ(w.countNamed("Blood"), 0);
}

// It faces the hero by a half turn unless the hero is strictly to its right
// (straight above counts as the left), and its shot flies that way.
TEST(Ghost, FacesTheHeroAndShootsThatWay) {
    for (float heroDx : {3.0f, -3.0f, 0.0f}) {
        SCOPED_TRACE(heroDx);
        EnemyWorld w;
        GameObject& g = w.spawnEdited("Ghost", 0, [&](GameObject& e) { e.getComponent<Ghost>()->player = &w.hero(); }, 3);
        w.parkHero({heroDx, 1.02f});
        g.transform.setPosition({0, 3, 0});
        g.getComponent<Rigidbody>()->gravityScale = 0;
        w.step();
        GameObject* shot = newest(w, "GhostAttack");
        ASSERT_NE(shot, nullptr);
        const float x0 = shot->transform.position().x;
        w.step(10);
        const float side = heroDx > 0 ? 1.0f : -1.0f;
        EXPECT_GT((shot->transform.position().x - x0) * side, 0.3f);
    }
}

TEST(DragonEnemy, DiesWithoutAnyEffectButTheShake) {
    EnemyWorld w;
    GameObject& d = w.spawnEdited("DragonEnemy", 0, [](GameObject& e) { e.getComponent<DragonEnemy>()->health = 2; }, 0.2f);
    w.step(5);
    auto& dragon = *d.getComponent<DragonEnemy>();
    EXPECT_TRUE(dragon.ready());
    w.strike(d);
    w.step(2);
    EXPECT_TRUE(dragon.invunerable);
    w.stepSeconds(0.12f);
    EXPECT_FALSE(dragon.invunerable) << "invulnerable for 0.1 s";
    const Handle<GameObject> alive(&d);
    w.strike(d);
    w.step(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(w.countNamed("Blood"), 0);
    EXPECT_EQ(w.countTagged("Coin") + w.countTagged("HP"), 0);
    EXPECT_GT(w.camera().remainingShake(), 0);
}

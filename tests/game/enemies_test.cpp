// The enemies on the game's own prefabs: patrol, hits, invulnerability,
// death and loot, the chasers' turn rule, the armadillo's charge, the stomp
// zone, the skeleton, and what a missing designer reference does.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/enemy2.h"
#include "enemies/enemy_controller.h"
#include "enemies/enemy_follow.h"
#include "enemies/enemy_port.h"
#include "enemies/enemy_trigger.h"
#include "enemies/porco_espinho.h"
#include "enemies/skeleton.h"
#include "enemies/snake.h"
#include "enemies/snake_lvl2.h"
#include "enemies/snake_up_down.h"
#include "enemies/tatu.h"
#include "enemy_world.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::EnemyWorld;

namespace {

// Runs the enemy prefabs in a small level and checks how they move, take hits, die and drop loot.
// Most tests spawn an enemy, let it settle for some frames, then strike it or move the hero, step
// again and read its fields, body, animator or the objects left in the scene. Tables of cases let
// one test body serve several classes, with lambdas reaching the fields that differ between them.
// Nothing happens between steps, so a strike or a moved hero takes effect only once the world is
// stepped.
constexpr const char* kHurt = "sounds/enemy_hurt.wav";
// Both names are compared for equality with the clips played, so they must match the paths the
// enemies use; a wrong spelling would just count zero.
constexpr const char* kDeath = "sounds/enemy_death.wav";

// Reads and writes of each class's fields, for the tables below.
struct Access {
    std::function<int&(GameObject&)> health;  // health left: atualHealth where the class has it
    std::function<bool&(GameObject&)> invunerable;
};
// The lambdas return references, so a test can write through them as well, for example to set the
// health to 1 before the enemy wakes. The component pointer is not checked: the object must carry
// a T.
template <class T>
Access accessHealth() {
    return {[](GameObject& o) -> int& { return o.getComponent<T>()->health; },
            [](GameObject& o) -> bool& { return o.getComponent<T>()->invunerable; }};
}
// For classes where health is the maximum and atualHealth is what is left. Only the health
// accessor is replaced; the invunerable one is the same for both kinds.
template <class T>
Access accessAtual() {
    Access a = accessHealth<T>();
    a.health = [](GameObject& o) -> int& { return o.getComponent<T>()->atualHealth; };
    return a;
}

Animator* animOf(GameObject& o) { return o.getComponent<Animator>(); }
Rigidbody* bodyOf(GameObject& o) { return o.getComponent<Rigidbody>(); }

}  // namespace

TEST(Enemies, PatrollersTurnAtALedgeAndAtAWallWithoutFalling) {
    struct Case {
        const char* cls;
        std::function<float(GameObject&)> speed;
    };
    const Case cases[] = {
        {"Snake", [](GameObject& o) { return o.getComponent<Snake>()->speed; }},
        {"Tatu", [](GameObject& o) { return o.getComponent<Tatu>()->speed; }},
        {"Enemy2", [](GameObject& o) { return o.getComponent<Enemy2>()->speed; }},
        {"EnemyPort", [](GameObject& o) { return o.getComponent<EnemyPort>()->speed; }},
    };
    for (const Case& c : cases) {
        for (bool ledge : {true, false}) {
            // Names the class and the terrain in a failure message, since all eight runs share the
            // same checks.
            SCOPED_TRACE(std::string(c.cls) + (ledge ? " on a ledge" : " at a wall"));
            EnemyWorld w;
            // A ledge 6 tiles wide and 3 up, or the floor closed by a wall at x 10.
            if (ledge) w.addGround(4, 10, 3, "Ledge");
            else w.addBlock(10, 11, 0, 4);
            // x 7 is the middle of the ledge, which spans 4 to 10, and is 3 short of the wall. The
            // ground height is passed on so that the enemy starts with its feet just above the
            // surface.
            GameObject& e = w.spawn(c.cls, 7, ledge ? 3.0f : 0.0f);
            float minX = 1e9f, maxX = -1e9f;
            int turns = 0;
            float last = c.speed(e);
            // Eight seconds at 60 frames a second, long enough to reach both ends of the ledge.
            for (int i = 0; i < 8 * 60; ++i) {
                w.step();
                const Vec3 p = e.transform.position();
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                // A turn is counted when the sign of the speed changes, so a change of size alone
                // does not count.
                if ((c.speed(e) > 0) != (last > 0)) ++turns;
                last = c.speed(e);
                // The origin starts above the ground by the depth of the feet, for a snake at 3 +
                // 0.5 + 0.02 = 3.52 on the ledge. Dropping to 3 or lower therefore means it has
                // left the top. The assertion stops at the first bad frame.
                ASSERT_GT(p.y, ledge ? 3.0f : 0.0f) << "never falls, frame " << i;
            }
            // The ledge has two ends to turn at; the walled floor has a wall on the right only, so
            // one turn is enough there.
            EXPECT_GE(turns, ledge ? 2 : 1);
            EXPECT_LT(maxX, 10.0f);
            if (ledge) {
                EXPECT_GT(minX, 4.0f);
            }
            // Without this, an enemy that flipped on the spot would pass the turn count and the
            // bounds.
            EXPECT_GT(maxX - minX, 1.5f) << "it walks";
        }
    }
}

TEST(Enemies, TheTemplateSnakeFlipsOnEveryStepInTheAirWithoutSteering) {
    EnemyWorld w;
    // The lift of 3 is added to the ground height with no block placed there, so the snake starts
    // in the air and five steps are meant to end before it lands.
    GameObject& e = w.spawn("Snake", 5, 0, 3);
    Snake& s = *e.getComponent<Snake>();
    for (int i = 0; i < 5; ++i) {
        // Read again before each step, because the facing must alternate and not just differ from
        // the one at the start.
        const bool before = s.facingRight;
        w.step();
        EXPECT_NE(s.facingRight, before) << "step " << i;
        EXPECT_FLOAT_EQ(bodyOf(e)->velocity().x, 0);
    }
}

TEST(Enemies, AnAttackDuringInvulnerabilityTakesNoHealthButStillReacts) {
    // The last three flags say what the second, harmless hit still does: play the hurt sound, set
    // the \"Hitted\" trigger, and freeze the body along x.
    struct Case {
        const char* cls;
        Access f;
        bool sound, hitted, freezes;
    };
    const Case cases[] = {
        {"Snake", accessAtual<Snake>(), true, true, true},
        {"SnakeLVL2", accessHealth<SnakeLVL2>(), false, true, true},
        {"Tatu", accessHealth<Tatu>(), false, true, true},
        {"Enemy2", accessHealth<Enemy2>(), false, true, true},
        {"EnemyFollow", accessHealth<EnemyFollow>(), false, false, false},
        {"EnemyPort", accessHealth<EnemyPort>(), false, false, false},
        {"PorcoEspinho", accessAtual<PorcoEspinho>(), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EnemyWorld w;
        GameObject& e = w.spawn(c.cls, 5);
        w.step(30);
        // Taken from the prefab rather than written in the table, so the test holds for whatever
        // health each enemy starts with.
        const int full = c.f.health(e);
        w.strike(e);
        w.step(2);
        ASSERT_EQ(c.f.health(e), full - 1);
        ASSERT_TRUE(c.f.invunerable(e));
        const int sounds = w.plays(kHurt);
        Rigidbody* rb = bodyOf(e);
        // Clears what the first hit may have set, so that a freeze found at the end can only come
        // from later steps.
        rb->setConstraints(Constraints::None);
        // A strike removes itself after 0.05 s, about three frames. With the two steps before, six
        // have passed, so the first collider is gone before the second arrives.
        w.step(4);
        w.strike(e);
        w.step(2);
        EXPECT_EQ(c.f.health(e), full - 1);
        EXPECT_EQ(w.plays(kHurt), sounds + (c.sound ? 1 : 0));
        Animator* a = animOf(e);
        // A prefab whose controller has no such parameter cannot set it, so the table must then
        // say false.
        if (a->controller()->parameterIndex("Hitted") >= 0) {
            EXPECT_EQ(a->isTriggerSet("Hitted"), c.hitted);
        } else {
            EXPECT_FALSE(c.hitted);
        }
        // Compared with the whole mask: a body that froze its rotation as well would not count as
        // frozen here.
        EXPECT_EQ(rb->constraints == Constraints::FreezePositionX, c.freezes);
    }
}

TEST(Enemies, TheSnakeWithoutABodyHearsEveryHitAndCountsOne) {
    EnemyWorld w;
    GameObject& e = w.spawn("SnakeUpDown", 5);
    SnakeUpDown& s = *e.getComponent<SnakeUpDown>();
    w.step(5);
    w.strike(e);
    w.step(2);
    w.strike(e);
    w.step(2);
    // Two strikes, two frames apart, cost one health, while the sound count below shows that both
    // were noticed.
    EXPECT_EQ(s.atualHealth, s.health - 1);
    EXPECT_EQ(w.plays(kHurt), 2);
    // Waits past the end of the invulnerability that the first hit began; the second hit did not
    // stretch it beyond this.
    w.stepSeconds(0.4f);
    w.strike(e);
    w.step(2);
    EXPECT_EQ(s.atualHealth, s.health - 2) << "a hit after about 0.35 s counts again";
}

TEST(Enemies, BarEnemiesWithOneHealthDieOnTheFirstHitAndAreGoneAFifthOfASecondLater) {
    struct Case {
        const char* cls;
        Access f;
        // The maximum is reached apart from the health left, because the edit before waking has to
        // lower the maximum.
        std::function<int&(GameObject&)> maxHealth;
        std::function<float(GameObject&)> percVida;
        std::function<void(GameObject&)> damage;
    };
    const Case cases[] = {
        {"Snake", accessAtual<Snake>(), [](GameObject& o) -> int& { return o.getComponent<Snake>()->health; },
         [](GameObject& o) { return o.getComponent<Snake>()->percVida; },
         [](GameObject& o) { o.getComponent<Snake>()->DamageEnemy(); }},
        {"PorcoEspinho", accessAtual<PorcoEspinho>(),
         [](GameObject& o) -> int& { return o.getComponent<PorcoEspinho>()->health; },
         [](GameObject& o) { return o.getComponent<PorcoEspinho>()->percVida; },
         [](GameObject& o) { o.getComponent<PorcoEspinho>()->DamageEnemy(); }},
        {"SnakeUpDown", accessAtual<SnakeUpDown>(),
         [](GameObject& o) -> int& { return o.getComponent<SnakeUpDown>()->health; },
         [](GameObject& o) { return o.getComponent<SnakeUpDown>()->percVida; },
         [](GameObject& o) { o.getComponent<SnakeUpDown>()->DamageEnemy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EnemyWorld w;
        // The edit runs before the enemy wakes, so its health left starts from a maximum of 1. The
        // handle turns false once the enemy is destroyed, which a plain reference could not show.
        Handle<GameObject> e = &w.spawnEdited(c.cls, 5, [&](GameObject& o) { c.maxHealth(o) = 1; });
        GameObject* bar = e->findChild("HealthBar");
        GameObject* fill = e->findChild("HealthBar/Fill");
        ASSERT_TRUE(bar && fill);
        w.step(10);
        EXPECT_FALSE(bar->activeSelf()) << "hidden until hurt";
        w.strike(*e);
        int frames = 0;
        // Steps only until the hit lands, so that the time of death is known to the frame; the
        // limit of 5 keeps a missed hit from looping without end.
        while (c.f.health(*e) > 0 && frames < 5) {
            w.step();
            ++frames;
        }
        ASSERT_EQ(c.f.health(*e), 0);
        const float diedAt = w.now();
        EXPECT_TRUE(bar->activeSelf());
        EXPECT_FLOAT_EQ(fill->transform.localScale().x, 0);
        EXPECT_GT(w.camera().remainingShake(), 0) << "the camera shakes";
        EXPECT_EQ(w.countNamed("Blood"), 1);
        EXPECT_EQ(w.plays(kDeath), 1);

        // The fraction shown never goes below 0, even when the health does.
        c.f.invunerable(*e) = false;
        // Called directly, with the invulnerability from the first hit switched off, to push the
        // health from 0 to -1. A plain -1 / 1 would show a bar of -1, so the fraction has to stop
        // at 0.
        c.damage(*e);
        EXPECT_EQ(c.f.health(*e), -1);
        EXPECT_FLOAT_EQ(c.percVida(*e), 0);
        EXPECT_FLOAT_EQ(fill->transform.localScale().x, 0);

        while (e && w.now() - diedAt < 0.5f) w.step();
        EXPECT_FALSE(e) << "destroyed";
        // One and a half frames are 0.025 s, so the removal may fall between 0.175 and 0.225 s
        // after the death. The loop above gives up at 0.5 s.
        EXPECT_NEAR(w.now() - diedAt, 0.2f, 1.5f / 60.0f);
    }
}

TEST(Enemies, TheLootIsOneToFourPickupsSpawnedOnlyWhileTheEnemyExists) {
    int sawFour = 0;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        EnemyWorld w;
        w.engine.random.setSeed(seed);
        Handle<GameObject> e = &w.spawnEdited("Snake", 5, [](GameObject& o) { o.getComponent<Snake>()->health = 1; });
        w.step(10);
        Random preview = w.engine.random;  // the loot's first draw is the number of pickups
        // Drawn from a copy, so the engine's own generator does not advance and the loot gets the
        // same number. The upper bound is left out: the result is 1 to 4. This holds only while
        // nothing else draws before the loot does.
        const int qtdMoedas = preview.range(1, 5);
        w.strike(*e);
        w.stepSeconds(1.5f);
        ASSERT_FALSE(e);
        // The two kinds are added up because the draw fixes how many pickups there are, not which.
        const int dropped = w.countTagged("Coin") + w.countTagged("HP");
        EXPECT_GE(dropped, 1);
        // Not an equality, since the snake can vanish before every pickup has had its turn. A draw
        // of 4 passes with 2 or 3 dropped, a draw of 1 only with exactly 1.
        EXPECT_LE(dropped, qtdMoedas);
        EXPECT_LE(dropped, 3) << "a fourth pickup's turn comes after the snake is gone";
        if (qtdMoedas >= 2) {
            EXPECT_GE(dropped, 2);
        }
        sawFour += qtdMoedas == 4;
        // They land on the ground near the snake rather than flying off.
        for (auto& o : w.scene().objects()) {
            if (!o->alive() || (o->tag != "Coin" && o->tag != "HP")) continue;
            const Vec3 p = o->transform.position();
            EXPECT_GT(p.y, 0.0f);
            EXPECT_LT(p.y, 1.0f);
            EXPECT_LT(std::abs(p.x - 5), 6.0f);
        }
    }
    // Keeps the limit of three from passing merely because no seed asked for more.
    EXPECT_GT(sawFour, 0) << "the seeds cover a draw of four";
}

TEST(Enemies, ShortPatternDeathLeavesOneBloodAndOneDropAtTheLastPlace) {
    struct Case {
        const char* cls;
        Access f;
        // Whether blood and a drop stay behind; the death sound is expected in either case.
        bool leaves;
    };
    const Case cases[] = {
        {"SnakeLVL2", accessHealth<SnakeLVL2>(), true}, {"EnemyFollow", accessHealth<EnemyFollow>(), true},
        {"EnemyController", accessHealth<EnemyController>(), true}, {"Tatu", accessHealth<Tatu>(), true},
        {"Enemy2", accessHealth<Enemy2>(), true}, {"EnemyPort", accessHealth<EnemyPort>(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EnemyWorld w;
        Handle<GameObject> e = &w.spawnEdited(c.cls, 5, [&](GameObject& o) { c.f.health(o) = 1; });
        w.step(10);
        w.strike(*e);
        Vec3 last{};
        for (int i = 0; i < 5 && e; ++i) {
            // Read before each step, as the enemy may be gone after it and its position with it.
            last = e->transform.position();
            w.step();
        }
        ASSERT_FALSE(e) << "removed in the frame of the hit";
        EXPECT_EQ(w.plays(kDeath), 1);
        EXPECT_EQ(w.countNamed("Blood"), c.leaves ? 1 : 0);
        EXPECT_EQ(w.countTagged("Coin"), c.leaves ? 1 : 0);
        for (auto& o : w.scene().objects())
            if (o->alive() && o->name == "Blood") {
                // The enemy can still move within its last frame, so the place is matched to 0.1
                // and not exactly.
                EXPECT_NEAR(o->transform.position().x, last.x, 0.1f);
            }
    }
}

TEST(Enemies, ChasersKeepTheirFacingWithTheHeroStraightAboveAndTurnToItOtherwise) {
    struct Case {
        const char* cls;
        // Only changes of this flag are compared, so it does not matter which side true stands for
        // in each class.
        std::function<bool(GameObject&)> facing;  // the flag the turn rule reads
        std::function<float(GameObject&)> speed;
    };
    auto flipX = [](GameObject& o) { return o.getComponent<SpriteRenderer>()->flipX; };
    const Case cases[] = {
        {"SnakeLVL2", flipX, [](GameObject& o) { return o.getComponent<SnakeLVL2>()->speed; }},
        {"EnemyFollow", flipX, [](GameObject& o) { return o.getComponent<EnemyFollow>()->speed; }},
        {"EnemyController", flipX, [](GameObject& o) { return o.getComponent<EnemyController>()->speed; }},
        {"Tatu", [](GameObject& o) { return o.getComponent<Tatu>()->facingRight; },
         [](GameObject& o) { return o.getComponent<Tatu>()->speed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EnemyWorld w;
        GameObject& e = w.spawn(c.cls, 5);
        w.step(20);
        const bool facing = c.facing(e);
        const float speed = c.speed(e);
        const Vec3 at = e.transform.position();
        // Held in place for this frame, so that the hero's x stays exactly its own.
        bodyOf(e)->setConstraints(Constraints::FreezePositionX | Constraints::FreezeRotation);
        // Same x, 2.5 higher: the difference along x is exactly zero, the case where neither side
        // is the right one.
        w.parkHero({at.x, at.y + 2.5f});
        w.step();
        EXPECT_EQ(c.facing(e), facing) << "equal x: no turn";
        // Lets the enemy move along x again but keeps it upright, before the hero is put 3 to its
        // left at ground height.
        bodyOf(e)->setConstraints(Constraints::FreezeRotation);
        w.parkHero({at.x - 3, 1.02f});
        w.step();
        EXPECT_NE(c.facing(e), facing) << "the hero on the other side: it turns";
        EXPECT_FLOAT_EQ(c.speed(e), -speed);
        // Catches a rule that flips on every frame: one turn and three more make four, which would
        // bring the first facing back.
        w.step(3);
        EXPECT_NE(c.facing(e), facing) << "and stays turned";
    }
}

TEST(Enemies, TheArmadilloChargesFromTheFrameAfterTheHeroComesNearToTheFrameAfterItLeaves) {
    EnemyWorld w;
    GameObject& e = w.spawn("Tatu", 5);
    Tatu& t = *e.getComponent<Tatu>();
    Rigidbody& rb = *bodyOf(e);
    // Gives it time to settle on the ground and reach its patrol speed before the hero comes near.
    w.step(20);
    ASSERT_FLOAT_EQ(rb.velocity().x, t.speed) << "patrolling";
    w.parkHero({e.transform.position().x + 4, 1.02f});  // ahead of it, within reach
    w.step();
    // The flag is set in this frame but the velocity still follows the patrol speed; the charge
    // speed shows one frame later. The same lag appears when the hero leaves.
    EXPECT_TRUE(t.isMoving);
    EXPECT_FLOAT_EQ(rb.velocity().x, t.speed) << "not yet charging";
    w.step();
    EXPECT_FLOAT_EQ(rb.velocity().x, t.speed2) << "charging";
    EXPECT_TRUE(t.speed2 > 0 && t.speed > 0) << "towards the hero, without a turn";
    // Back to where the world first parked the hero, some 23 units from the armadillo and out of
    // its reach.
    w.parkHero({-18, 1.02f});
    w.step();
    EXPECT_FALSE(t.isMoving);
    EXPECT_FLOAT_EQ(rb.velocity().x, t.speed2) << "still charging for one frame";
    w.step();
    EXPECT_FLOAT_EQ(rb.velocity().x, t.speed) << "patrolling again";
}

TEST(Enemies, TouchingTheHeroMakesThePatrollersSwing) {
    struct Case {
        const char* cls;
        bool freezes;
    };
    for (const Case& c : {Case{"Enemy2", true}, Case{"EnemyPort", false}, Case{"Skeleton", false}}) {
        SCOPED_TRACE(c.cls);
        EnemyWorld w;
        GameObject& e = w.spawn(c.cls, 5);
        w.step(10);
        // Close enough beside the enemy for the two to touch, while two steps are enough for the
        // contact to start the swing.
        w.parkHero({e.transform.position().x + 0.85f, 1.02f});
        w.step(2);
        EXPECT_TRUE(animOf(e)->isInState("Attack"));
        EXPECT_EQ(bodyOf(e)->constraints == Constraints::FreezePositionX, c.freezes);
    }
}

TEST(Enemies, EveryStompZoneHurtsTheOneEnemyPortNamedEnemy) {
    EnemyWorld w;
    GameObject& named = w.spawnEdited("EnemyPort", 3, [](GameObject& o) { o.name = "Enemy"; });
    // The spawn helper names each copy of this prefab \"Enemy\" before the edit runs. Renaming
    // this one leaves a single object with that name, so the lookup has one possible answer.
    GameObject& other = w.spawnEdited("EnemyPort", 9, [](GameObject& o) { o.name = "Pirate"; });
    w.step(10);
    GameObject* zone = other.findChild("StompZone");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->getComponent<EnemyTrigger>()->target(), named.getComponent<EnemyPort>());
    // Only the second enemy's zone is stomped; the named one stands 6 units away, so its loss of
    // health must come through the target.
    w.parkHero(zone->transform.position2D() + Vec2{0, 0.9f});
    w.step(2);
    EXPECT_EQ(named.getComponent<EnemyPort>()->health, 2) << "the enemy named \"Enemy\" takes the stomp";
    EXPECT_EQ(other.getComponent<EnemyPort>()->health, 3) << "not the one the zone sits on";
    EXPECT_TRUE(animOf(*zone)->isInState("Stomp"));
}

TEST(Enemies, TheSkeletonLosesHealthOnEveryHitAndTwoCloseHitsLeaveItWalkingBackwards) {
    EnemyWorld w;
    Handle<GameObject> e = &w.spawn("Skeleton", 5);
    // This reference ends with the skeleton, so after the last strike only the handle may be
    // asked.
    Skeleton& s = *e->getComponent<Skeleton>();
    w.step(10);
    const float speed = s.speed;
    w.strike(*e);
    w.step(3);
    // Lands while the flash of the first hit is still running, which is what makes the saved speed
    // the reversed one.
    w.strike(*e, {0, 0.5f});
    w.step(2);
    EXPECT_EQ(s.health, 1) << "no invulnerability";
    w.stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(s.speed, -speed) << "the second flash saved the reversed speed";
    w.strike(*e);
    w.step(2);
    EXPECT_FALSE(e) << "gone at once";
    // Unlike the enemies with the short death pattern, this one leaves no blood, though its death
    // sound is still played.
    EXPECT_EQ(w.countNamed("Blood"), 0);
    EXPECT_EQ(w.plays(kDeath), 1);
}

TEST(Enemies, TheSkeletonTurnsAboutAfterItsTimeInOneDirection) {
    EnemyWorld w;
    GameObject& e = w.spawn("Skeleton", 5);
    const float x0 = e.transform.position().x;
    w.stepSeconds(1.0f);
    const float x1 = e.transform.position().x;
    EXPECT_NEAR(x1 - x0, 1.2f, 0.1f) << "walks its speed along +x";
    w.stepSeconds(3.0f);
    // At 1.2 a second it walks 3.6 in 3 s and comes back 1.2 in the fourth, ending near x1 + 1.2.
    // Without the turn it would be near x1 + 3.6, so the limit of 2.4 lies halfway.
    EXPECT_LT(e.transform.position().x, x1 + 2.4f) << "turned about after 3 s";
    // The turn rotates the whole object, so its right side points along -x; a flipped sprite would
    // leave this at 1.
    EXPECT_NEAR(e.transform.right().x, -1, 1e-4f);
}

TEST(Enemies, AMissingDesignerReferenceIsLoggedOnceAndTheEnemyStandsStill) {
    struct Case {
        const char* cls;
        // Gets the world as well as the enemy, since one case breaks the scene's camera and not
        // the enemy itself. It runs before the enemy wakes.
        std::function<void(EnemyWorld&, GameObject&)> breakIt;
        const char* line;
    };
    const Case cases[] = {
        {"Snake", [](EnemyWorld&, GameObject& o) { o.getComponent<Snake>()->groundCheck = nullptr; },
         "Snake \"Snake\": groundCheck is not set. It stands still."},
        {"Snake", [](EnemyWorld&, GameObject& o) { o.getComponent<Snake>()->loots.resize(1); },
         "Snake \"Snake\": loots needs at least 2 set entries, has 1"},
        {"Tatu", [](EnemyWorld& w, GameObject&) { w.scene().find("Main Camera")->name = "Camera"; },
         "Tatu \"Tatu\": no object named \"Main Camera\" with a Camera in the scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Made before the world, so that it is already listening when the enemy reports its
        // missing reference.
        canopy::test::LogCapture log;
        EnemyWorld w;
        GameObject& e = w.spawnEdited(c.cls, 5, [&](GameObject& o) { c.breakIt(w, o); });
        // Sixty frames, so a message repeated on each update would be counted many times instead
        // of once.
        w.step(60);
        int lines = 0;
        // Looks for the text anywhere in a line, so a prefix or a longer message still matches.
        for (auto& l : log.lines) lines += l.find(c.line) != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_NEAR(e.transform.position().x, 5, 0.01f) << "stands still";
        w.strike(e);
        w.step(3);
        EXPECT_TRUE(e.alive());
        EXPECT_EQ(w.plays(kHurt), 0) << "and takes no notice of hits";
    }
}

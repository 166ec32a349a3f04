// Effects remove themselves; the hero's spawner follows the hero.
#include <gtest/gtest.h>

#include "player/player.h"
#include "support/harness.h"
#include "world/death_particle.h"
#include "world/destroy_time.h"
#include "world/particle.h"

using namespace canopy;
using namespace canopy::game;

// Steps a test world frame by frame to check that timed effects remove themselves and that a
// spawner drops effects where the hero stands. Each effect is first built as a template and then
// copied into the scene, either by the test or by the spawner. The copies are watched through a
// handle or counted by name.
TEST(Effects, TimersEndTheirObjectAfterTheirFirstFrameUnlessSpawnedOff) {
    struct Case { bool twoSeconds; bool spawnedOff; float aliveAt; float goneAt; };
    for (const Case& c : {Case{false, false, 0.95f, 1.05f}, Case{true, false, 1.95f, 2.05f}, Case{false, true, 5, 5}}) {
        test::World w;
        auto& tmpl = w.engine.templates.createObject("Effect");
        if (c.twoSeconds) tmpl.addComponent<DeathParticle>();
        else tmpl.addComponent<DestroyTime>();
        tmpl.setActive(!c.spawnedOff);
        Handle<GameObject> h(&w.scene().instantiate(tmpl, {}, {}));
        w.stepSeconds(c.aliveAt);
        EXPECT_TRUE(h);
        // The extra 0.02 s is a little over one frame at 60 a second, so the one second case is
        // checked at about 1.07 s.
        w.stepSeconds(c.goneAt - c.aliveAt + 0.02f);
        EXPECT_EQ(static_cast<bool>(h), c.spawnedOff) << "an effect spawned switched off never expires";
    }
}

TEST(Effects, TheSpawnerPutsAnEffectOnTheHeroEveryFrameAndNothingWithoutOne) {
    test::World w;
    auto& spark = w.engine.templates.createObject("Spark");
    spark.addComponent<DestroyTime>();
    auto& spawner = w.create("Spawner").addComponent<Particle>();
    spawner.deathParticle = &spark;
    auto sparks = [&] {
        int n = 0;
        for (auto& o : w.scene().objects()) n += o->alive() && o->name == "Spark";
        return n;
    };
    w.step(3);
    EXPECT_EQ(sparks(), 0) << "no hero: nothing spawned";
    auto& hero = w.create("Player");
    hero.transform.setPosition({4, 2, 0});
    hero.addComponent<Player>();
    auto& again = w.create("Spawner 2").addComponent<Particle>();
    again.deathParticle = &spark;
    w.step(3);
    // Three frames give three sparks; if the first spawner had picked up the late hero too, there
    // would be six.
    EXPECT_EQ(sparks(), 3) << "one a frame, from the spawner that found the hero at its start";
    for (auto& o : w.scene().objects()) {
        if (o->name == "Spark") {
            EXPECT_EQ(o->transform.position(), (Vec3{4, 2, 0}));
        }
    }
}

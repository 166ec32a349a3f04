// The hero's attacks, hits, death and potions.
#include <gtest/gtest.h>

#include "hero_world.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;

// One shot is tried in each round, with enough time between them that mana alone decides whether
// it fires.
TEST(PlayerAttacks, ArrowManaArithmeticFromFiveMana) {
    HeroWorld w;
    w.step(2);
    auto& p = w.player();
    struct Expect { int manaAfter; bool fires; bool templateActive; };
    // Starting from 5, the first three calls spend one mana each and fire. The fourth still spends
    // one, from 2 to 1, but does not fire. From 1 on nothing is spent, and the template is
    // switched off.
    const Expect seq[] = {{4, true, true}, {3, true, true}, {2, true, true}, {1, false, true},
                          {1, false, false}, {1, false, false}};
    int fired = 0;
    for (const Expect& e : seq) {
        // A changed nextFire is the sign of a shot, because only a call that fires sets the
        // cooldown anew. Mana would not do: the fourth call lowers it without firing.
        const float nextFireBefore = p.nextFire;
        p.ArrowAttack();
        EXPECT_EQ(p.mana, e.manaAfter);
        EXPECT_EQ(p.nextFire != nextFireBefore, e.fires);
        EXPECT_EQ(p.bulletObject->activeSelf(), e.templateActive);
        // Just over the half second that both the cooldown and the arrow's departure take, so each
        // arrow has left before the next call.
        w.stepSeconds(0.55f);
        if (e.fires) ++fired;
    }
    // The third arrow leaves about 1.6 s in and is gone by 2.6 s; the six rounds last 3.3 s, so
    // none can remain.
    EXPECT_EQ(w.scene().findObjectsOfType<Flecha>(true).size(), 0u) << "arrows live one second at most";
    EXPECT_EQ(fired, 3);
    // Gives back enough mana to shoot, which the arrow in flight at the end confirms.
    p.PlayerMana();
    p.ArrowAttack();
    EXPECT_TRUE(p.bulletObject->activeSelf()) << "the next arrow switches the template back on";
    w.stepSeconds(0.55f);
    EXPECT_EQ(w.arrowsInFlight(), 1);
}

TEST(PlayerAttacks, ArrowLeavesFromTheFacingSideAfterHalfASecond) {
    HeroWorld w;
    w.step(20);
    // Turns the hero left. The press takes effect in the next frame, hence two steps, and the
    // release lets him stand still before the shot.
    w.press(KeyCode::Left);
    w.step(2);
    w.release(KeyCode::Left);
    w.step();
    w.player().ArrowAttack();
    // 0.45 s and then 0.1 s more put the two checks just before and just after the half-second
    // wind-up.
    w.stepSeconds(0.45f);
    EXPECT_EQ(w.arrowsInFlight(), 0);
    w.stepSeconds(0.1f);
    ASSERT_EQ(w.arrowsInFlight(), 1);
    auto* arrow = w.scene().findObjectOfType<Flecha>();
    const float x0 = arrow->transform().position().x;
    EXPECT_LT(x0, w.hero().transform.position().x);
    // The arrow's own right axis points left, so it is turned around and not merely started on the
    // other side.
    EXPECT_NEAR(arrow->transform().right().x, -1, 1e-5f);
    w.step(6);
    EXPECT_LT(arrow->transform().position().x, x0) << "it flies left";
}

TEST(PlayerAttacks, AnArrowStopsOnAnEnemyOrABoxButFliesThroughOtherTags) {
    for (const char* tag : {"Enemy", "Box", "Spikes"}) {
        HeroWorld w;
        w.step(20);
        // Three units ahead and 0.5 wide, so the near face is 2.75 from the hero's centre; two
        // units tall so that the arrow cannot pass over it.
        auto& target = w.addTagged(tag, w.hero().transform.position2D() + Vec2{3, 0}, {0.5f, 2});
        target.name = "Target";
        auto& impact = w.engine.templates.createObject("Impact");
        w.player().bulletObject->getComponent<Flecha>()->particle = &impact;
        w.player().ArrowAttack();
        // In 0.35 s the arrow covers 4.2 units. One that ignores the target is thus already beyond
        // it, but still within its one second of life, so being in flight really means that it
        // flew through.
        w.stepSeconds(0.5f + 0.35f);  // wind-up, then 12 units a second over 2.5 units
        const bool stops = std::string(tag) != "Spikes";
        EXPECT_EQ(w.arrowsInFlight(), stops ? 0 : 1) << tag;
        int impacts = 0;
        // The impact effect is counted separately from the arrow: an arrow that merely vanished
        // would leave none.
        for (auto& o : w.scene().objects()) impacts += o->alive() && o->name == "Impact";
        EXPECT_EQ(impacts, stops ? 1 : 0) << tag;
    }
}

// The punch cools down for 0.3 s and the arrow for 0.5 s. The joystick's arrow button also waits
// for the punch, while the up arrow is tested here on the arrow's cooldown alone. Mana shows
// whether a shot was made.
TEST(PlayerAttacks, EachAttackHasItsOwnCooldownAndTheJoystickArrowNeedsTheMeleeOne) {
    HeroWorld w;
    w.step(2);
    auto& p = w.player();
    w.tap(KeyCode::LeftControl);
    w.step();
    EXPECT_NEAR(p.nextAttack, w.now() + 0.3f, 1e-4f);
    w.pressButton(2);  // arrow on the joystick: refused while the punch cools down
    w.step();
    EXPECT_EQ(p.mana, 5);
    w.releaseButton(2);
    // Past the punch's 0.3 s, so the same button is now accepted and spends one mana.
    w.stepSeconds(0.35f);
    w.pressButton(2);
    w.step();
    EXPECT_EQ(p.mana, 4);
    w.releaseButton(2);
    // The arrow's own cooldown, on the up arrow: half a second from a shot.
    w.stepSeconds(0.6f);
    w.tap(KeyCode::Up);
    w.step();
    EXPECT_EQ(p.mana, 3);
    w.tap(KeyCode::Up);
    w.step();
    EXPECT_EQ(p.mana, 3) << "a frame after a shot: refused";
    // At 60 frames a second, the refused tap one frame after the shot plus 25 and 1 more make 27
    // frames, or 0.45 s. The 5 + 1 that follow bring it to 33 frames, 0.55 s. Refused taps must
    // not restart the cooldown, or the last one would fail.
    w.step(25);
    w.tap(KeyCode::Up);
    w.step();
    EXPECT_EQ(p.mana, 3) << "0.45 s after: refused";
    w.step(5);
    w.tap(KeyCode::Up);
    w.step();
    EXPECT_EQ(p.mana, 2) << "0.55 s after: it fires";
}

TEST(PlayerHealth, TwoHitsWithinTwoSecondsCostOnePointAndTheFlashEnds) {
    HeroWorld w;
    w.step(2);
    auto& p = w.player();
    p.DamagePlayer();
    EXPECT_FLOAT_EQ(w.camera().remainingShake(), 0.3f) << "a hit shakes the view for 0.3 s";
    EXPECT_FLOAT_EQ(w.camera().shakeStrength(), 0.1f);
    p.DamagePlayer();
    EXPECT_EQ(p.health, 2);
    EXPECT_TRUE(p.invunerable);
    w.stepSeconds(1.0f);
    // This hit falls inside the window and must neither hurt nor extend it: the end checked below
    // is still counted from the first hit, 1.0 + 0.95 = 1.95 s and then 2.05 s.
    p.DamagePlayer();
    EXPECT_EQ(p.health, 2);
    w.stepSeconds(0.95f);
    EXPECT_TRUE(p.invunerable) << "still invulnerable at 1.95 s";
    w.stepSeconds(0.1f);
    EXPECT_FALSE(p.invunerable) << "not at 2.05 s";
    // The flash hides and shows the sprite in turn, so it has to end on shown whichever phase it
    // was in.
    EXPECT_TRUE(w.hero().getComponent<SpriteRenderer>()->enabled()) << "the flash ends with the hero shown";
    p.DamagePlayer();
    EXPECT_EQ(p.health, 1);
}

TEST(PlayerHealth, InstantDeathIsIgnoredWhileInvulnerable) {
    HeroWorld w;
    w.step(2);
    auto& p = w.player();
    p.DamagePlayer();
    // Even a deadly touch is ignored during the two seconds after a hit; 2.05 s later the same
    // call kills and sets health to 0 at once.
    p.DamagePlayerInstantDeath();
    EXPECT_TRUE(p.isAlive);
    w.stepSeconds(2.05f);
    p.DamagePlayerInstantDeath();
    EXPECT_FALSE(p.isAlive);
    EXPECT_EQ(p.health, 0);
}

TEST(PlayerHealth, DeathStopsTheHeroAndReloadsTheLevelThreeSecondsLater) {
    // With one point of health a single ordinary hit is enough to kill.
    HeroWorld w({.health = 1});
    w.step(20);
    GameObject* first = &w.hero();
    // The handle tells the old hero from the rebuilt one. A plain pointer could not, since it
    // stays non-null after its object is gone.
    Handle<GameObject> firstHandle(first);
    w.player().DamagePlayer();
    // Valid only until the reload; the last checks therefore ask the world for the player again.
    auto& p = w.player();
    EXPECT_FALSE(p.isAlive);
    // Death also drops mana to 1. The bars' sprites are indexed by the value shown, hence
    // sprites[1] for mana and sprites[0] for life.
    EXPECT_EQ(p.mana, 1);
    auto& life = *w.engine.registry.get<HUD>();
    auto& manaBar = *w.engine.registry.get<HUDMana>();
    EXPECT_EQ(manaBar.manaBar->sprite, manaBar.sprites[1]);
    EXPECT_EQ(life.lifeBar->sprite, life.sprites[0]);
    EXPECT_EQ(w.body().velocity(), (Vec2{0, 0}));
    w.press(KeyCode::Right);
    // Ten frames and 2.8 s come to about 2.97 s after the death, just short of the reload; the
    // next 0.25 s carries past it.
    w.step(10);
    EXPECT_FLOAT_EQ(w.body().velocity().x, 0) << "a dead hero does not run";
    w.stepSeconds(2.8f);
    EXPECT_TRUE(firstHandle);
    w.stepSeconds(0.25f);
    EXPECT_FALSE(firstHandle) << "the level was built anew";
    EXPECT_TRUE(w.player().isAlive);
    // The rebuilt hero starts from the health this world was set up with, not from the normal 3.
    EXPECT_EQ(w.player().health, 1);
}

// A health potion is taken only below 3 health and a mana potion only below 5 mana. The mana
// potion fills up to 5 whatever was left, as the case from 1 shows. Spikes cost one health, and
// InstantDeath leaves 0 health and 1 mana.
TEST(PlayerHealth, PotionsRespectTheirThresholdsAndTouchHurts) {
    struct Case { int health, mana; const char* tag; bool taken; int healthAfter, manaAfter; };
    const Case cases[] = {
        {2, 5, "HP", true, 3, 5}, {3, 5, "HP", false, 3, 5}, {5, 5, "HP", false, 5, 5},
        {3, 4, "MP", true, 3, 5}, {3, 5, "MP", false, 3, 5}, {3, 1, "MP", true, 3, 5},
        {3, 5, "Spikes", false, 2, 5}, {3, 5, "InstantDeath", false, 0, 1},
    };
    for (const Case& c : cases) {
        HeroWorld w({.health = c.health, .mana = c.mana});
        w.step(20);
        auto& potion = w.addTagged(c.tag, w.hero().transform.position2D());
        Handle<GameObject> h(&potion);
        w.step(2);
        // The handle turns false when the object was taken. Refused potions and harmful objects
        // have to remain.
        EXPECT_EQ(static_cast<bool>(h), !c.taken) << c.tag << " at " << c.health << "/" << c.mana;
        EXPECT_EQ(w.player().health, c.healthAfter) << c.tag;
        EXPECT_EQ(w.player().mana, c.manaAfter) << c.tag;
    }
}

// The spikes lie under the hero throughout, so there is no second entry to react to; the lasting
// contact has to hurt again by itself. The checks fall at about 1.93 s and 2.13 s, around the
// two-second window.
TEST(PlayerHealth, StandingOnSpikesHurtsAgainWhenTheFlashEnds) {
    HeroWorld w;
    w.step(20);
    w.addTagged("Spikes", w.hero().transform.position2D());
    w.step(2);
    EXPECT_EQ(w.player().health, 2);
    w.stepSeconds(1.9f);
    EXPECT_EQ(w.player().health, 2);
    w.stepSeconds(0.2f);
    EXPECT_EQ(w.player().health, 1);
}

TEST(PlayerHealth, AHeroFallingIntoAPitWhileFlashingDiesWhenTheFlashEnds) {
    HeroWorld w;
    w.step(20);
    w.player().DamagePlayer();
    // Half a second into the flash, so the pit appears while about 1.5 s of it are left. The 1.6 s
    // waited below then just outlast it, with the hero still touching the pit.
    w.step(30);
    w.addTagged("InstantDeath", w.hero().transform.position2D());
    w.step(2);
    EXPECT_TRUE(w.player().isAlive) << "ignored while flashing";
    w.stepSeconds(1.6f);
    EXPECT_FALSE(w.player().isAlive) << "the pit takes the hero once the flash is over";
    EXPECT_EQ(w.player().health, 0);
}

TEST(PlayerHealth, UpgradedValuesReplaceTheScenesBarsAtStart) {
    HeroWorld normal;
    normal.step();
    // A null sprite means that start did not touch the bar: at the normal values the picture set
    // in the scene stays.
    EXPECT_EQ(normal.engine.registry.get<HUD>()->lifeBar->sprite, nullptr) << "3 and 5 leave the scene's own bars";
    HeroWorld upgraded({.health = 5, .mana = 7});
    upgraded.step();
    auto& life = *upgraded.engine.registry.get<HUD>();
    auto& mana = *upgraded.engine.registry.get<HUDMana>();
    EXPECT_EQ(life.lifeBar->sprite, life.sprites[5]);
    EXPECT_EQ(mana.manaBar->sprite, mana.sprites[7]);
    // Asked again now that a second world has set its bars, to show that the two worlds share no
    // state.
    EXPECT_EQ(normal.engine.registry.get<HUD>()->lifeBar->sprite, nullptr) << "the first world's bar is its own";
}

TEST(PlayerAttacks, AManaCounterCountsDownOnEverySpaceBarPressOnItsOwn) {
    HeroWorld w;
    w.step(20);
    // A separate object with its own count, which listens to the space bar independently of the
    // hero.
    auto& counter = w.create("Counter").addComponent<ManaArrow>();
    counter.mana = 3;
    w.tap(KeyCode::Space);
    w.step();
    EXPECT_EQ(counter.mana, 2);
    auto& bar = *w.engine.registry.get<HUDMana>();
    EXPECT_EQ(bar.manaBar->sprite, bar.sprites[2]) << "the mana bar shows the counter";
    EXPECT_EQ(w.player().mana, 5) << "the hero's own mana is not touched";
    counter.PlayerMana();
    EXPECT_EQ(counter.mana, 3);
}

// The snake boss: its nine-phase cycle and firing window, its health on the
// real prefab, and the arena's floor and exit that its death sets off.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/bosses_trigger.h"
#include "enemies/hp_bar.h"
#include "enemies/snake_boss.h"
#include "enemies/snake_head.h"
#include "enemies/tile_set_destroy.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/tilemap_collider.h"
#include "game/next_level.h"
#include "enemy_world.h"
#include "ui/winner.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::EnemyWorld;

namespace {

// The arena's destructible floor: four tiles whose top is at y 3, x 4 to 8.
GameObject& arenaFloor(EnemyWorld& w) {
    GameObject& tiles = canopy::test::tileGround(w, {4, 3}, {"####"});
    tiles.name = "ChaoColisaoBoss";
    tiles.addComponent<TilemapRenderer>().color = {0.5f, 0.6f, 0.7f, 1};
    tiles.addComponent<TileSetDestroy>();
    return tiles;
}

}  // namespace

// One cycle is the nine waits, 120.468 s, plus a frame for each wait to end
// on and one between cycles; the firing phase is 68.268 s to 76.268 s of it,
// and the timer neither fires nor counts outside it.
TEST(SnakeBoss, CyclesIn120_468SecondsAndFiresOnlyFrom68_268To76_268) {
    EnemyWorld w;
    GameObject& boss = w.scene().createObject("Boss");
    boss.transform.setPosition({18, 3, 0});
    auto& sb = boss.addComponent<SnakeBoss>();
    sb.player = &w.hero();  // 36 away: in range, and the shots never reach it
    sb.intervaloAtaque = 2;
    sb.distanciaAtaque = 100;
    sb.ataque = &w.prefab("projectiles/SnakeBossAttack");
    const float t0 = w.now();
    std::vector<float> firingStarts, firingEnds, cycleStarts, shots;
    bool firing = false, moving = false, attacked = false;
    float countOutside = -1;
    bool countChangedOutside = false;
    while (w.now() - t0 < 122) {
        w.step();
        const float t = w.now() - t0;
        if (sb.isMoving4 != firing) (sb.isMoving4 ? firingStarts : firingEnds).push_back(t);
        firing = sb.isMoving4;
        if (moving && !sb.isMoving) cycleStarts.push_back(t);
        moving = sb.isMoving;
        if (sb.atacou && !attacked) shots.push_back(t);
        attacked = sb.atacou;
        if (!firing && !firingEnds.empty()) {
            if (countOutside < 0) countOutside = sb.contagemIntervalo;
            countChangedOutside |= sb.contagemIntervalo != countOutside;
        }
    }
    constexpr float kSlack = 11.0f / 60;  // a frame for each of the nine waits, and the starts
    ASSERT_EQ(firingStarts.size(), 1u);
    ASSERT_EQ(firingEnds.size(), 1u);
    EXPECT_NEAR(firingStarts[0], 68.268f, kSlack);
    EXPECT_NEAR(firingEnds[0] - firingStarts[0], 8.0f, 2.0f / 60);
    ASSERT_EQ(cycleStarts.size(), 1u) << "the second cycle began";
    EXPECT_GE(cycleStarts[0], 120.468f);
    EXPECT_LE(cycleStarts[0], 120.468f + kSlack);
    ASSERT_GE(shots.size(), 4u);
    EXPECT_LE(shots.size(), 5u);
    // The pattern sets the flag as routines resume, after the frame steps:
    // the timer sees it, and fires, on the next frame.
    EXPECT_NEAR(shots[0], firingStarts[0] + 1.0f / 60, 1e-3f) << "the first shot on the window's first frame";
    for (float s : shots) EXPECT_TRUE(s >= firingStarts[0] && s < firingEnds[0]) << s;
    EXPECT_FALSE(countChangedOutside) << "the count stands still between firing phases";
}

TEST(SnakeBoss, TheHeadFiresWhateverThePhaseAndTheShotFliesTheTurnedWay) {
    EnemyWorld w;
    GameObject& boss = w.scene().instantiate(w.prefab("enemies/SnakeBoss"), {10, 2, 0}, {});
    for (auto* s : boss.getComponentsInChildren<SnakeHead>()) s->player = &w.hero();
    boss.getComponent<SnakeBoss>()->player = &w.hero();
    w.parkHero({2, 1.02f});
    w.stepSeconds(0.35f);
    GameObject* shot = w.scene().find("SnakeHeadAttack");
    ASSERT_NE(shot, nullptr) << "0.3 s after the first frame in range";
    const float x0 = shot->transform.position().x;
    w.step(5);
    EXPECT_LT(shot->transform.position().x, x0 - 0.3f) << "the head is half turned: its +x is the world's -x";
}

// The arena's floor gives way at once, fades by its alpha alone in 21 steps
// and is removed 1.05 s after the death; the camera's box widens to x 100.
TEST(TileSetDestroy, FallsOpenAtOnceFadesInTwentyOneAlphasAndIsGoneAfter1_05Seconds) {
    EnemyWorld w;
    GameObject& tiles = arenaFloor(w);
    w.parkHero({6, 4.0f});
    w.stepSeconds(0.5f);
    ASSERT_NEAR(w.hero().transform.position().y, 4.0f, 0.1f) << "standing on the arena's floor";
    const Handle<GameObject> alive(&tiles);
    auto& renderer = *tiles.getComponent<TilemapRenderer>();
    tiles.getComponent<TileSetDestroy>()->BossFaleceu();
    EXPECT_FALSE(tiles.getComponent<TilemapCollider>()->enabled());
    EXPECT_EQ(w.camera().maxCameraPos.x, 100);
    const float start = w.now();
    std::vector<float> alphas{renderer.color.a};
    while (alive && w.now() < start + 2) {
        w.step();
        if (alive && renderer.color.a != alphas.back()) alphas.push_back(renderer.color.a);
        if (w.now() - start < 0.3f) {
            EXPECT_EQ(renderer.color.r, 0.5f) << "colour kept, alpha only";
        }
    }
    EXPECT_FALSE(alive);
    EXPECT_NEAR(w.now() - start, 1.05f, 0.03f);
    ASSERT_EQ(alphas.size(), 21u);
    EXPECT_FLOAT_EQ(alphas.front(), 1.0f);
    EXPECT_FLOAT_EQ(alphas[1], 0.95f);
    EXPECT_NEAR(alphas.back(), 0.0f, 1e-6f);
    EXPECT_LT(w.hero().transform.position().y, 2.0f) << "the hero fell through while the tiles were still seen";
}

// With health 1 the first counted hit kills the boss: its bar shows zero
// width, the floor gives way in the same frame, the loot flies, and the
// object is gone 0.2 s later. Hits while invulnerable do nothing at all.
TEST(HpBar, TheKillingHitEmptiesTheBarOpensTheFloorAndRemovesTheBoss) {
    EnemyWorld w;
    GameObject& tiles = arenaFloor(w);
    GameObject& boss = w.spawnEdited("SnakeBoss", 14, [](GameObject& e) { e.getComponent<HpBar>()->health = 2; }, 1.4f);
    w.step(2);
    auto& hp = *boss.getComponent<HpBar>();
    ASSERT_EQ(hp.atualHealth, 2);
    EXPECT_TRUE(w.scene().find("SnakeBoss/HealthBar")) << "the bar shows from the start";
    w.strike(boss, {0, 0});
    w.step(2);
    EXPECT_EQ(hp.atualHealth, 1);
    EXPECT_TRUE(hp.invunerable);
    w.strike(boss, {0, 0});
    w.step(2);
    EXPECT_EQ(hp.atualHealth, 1) << "invulnerable: nothing at all";
    w.stepSeconds(0.4f);
    const Handle<GameObject> alive(&boss);
    w.strike(boss, {0, 0});
    w.step(2);
    EXPECT_EQ(hp.atualHealth, 0);
    EXPECT_FLOAT_EQ(w.scene().find("SnakeBoss/HealthBar/Fill")->transform.localScale().x, 0);
    EXPECT_FALSE(tiles.getComponent<TilemapCollider>()->enabled()) << "the floor gives way with the death";
    EXPECT_GE(w.countTagged("Coin") + w.countTagged("HP"), 1);
    w.stepSeconds(0.25f);
    EXPECT_FALSE(alive);
}

// The exit after the boss checks the boss's health itself: begun while the
// boss lives it ends at once, and nothing happens then or later.
TEST(BossesTrigger, BegunWhileTheBossLivesItDoesNothing) {
    EnemyWorld w;
    arenaFloor(w);
    GameObject& boss = w.scene().instantiate(w.prefab("enemies/SnakeBoss"), {14, 2.5f, 0}, {});
    GameObject& black = w.scene().createObject("Black");
    GameObject& panel = w.scene().createObject("CompletePanel");
    panel.setActive(false);
    auto& next = black.addComponent<NextLevel>();
    next.Next_Level = &panel;
    black.addComponent<Winner>();
    auto& exit = w.scene().createObject("Exit").addComponent<BossesTrigger>();
    w.step(2);
    exit.startRoutine("Died");
    w.stepSeconds(6);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(w.player().enabled()) << "the level did not end";
    (void)boss;
}

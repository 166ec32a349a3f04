// The three other hero controllers: held "Fire1" against a fresh press for
// every punch, Player3's touch jump and its cancel, the analog run of
// PlayerBackup, Player2's ground line, the punch object's facing, and death
// without mana.
#include <gtest/gtest.h>

#include <functional>

#include "hero_world.h"
#include "player/player2.h"
#include "player/player3.h"
#include "player/player_backup.h"

using namespace canopy;
using namespace canopy::game;

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr int kJumpForce = 730;
constexpr float kGravityScale = 2.5f;

// Flat ground with its top at y 0, the camera, the sound player, both bars,
// and the hero "Player" at (0, 1.02) carrying controller T, with a punch
// template that neither flies nor expires, so every punch stays countable.
template <class T>
class ControllerWorld : public canopy::test::World {
public:
    explicit ControllerWorld(std::function<void(T&, GameObject&)> configure = {}, Vec2 heroAt = {0, 1.02f})
        : configure_(std::move(configure)), heroAt_(heroAt) {
        game::test::nameGameLayers(engine);
        engine.addSubsystem<Audio>(engine);
        engine.addSubsystem<Animation>();
        engine.scenes.setSceneList({"ControllerTest"});
        engine.scenes.addCodeScene("ControllerTest", [this](Engine&, const std::string&) { build(); });
        engine.scenes.loadNow(engine, "ControllerTest");
    }

    GameObject& hero() { return *scene().find("Player"); }
    T& controller() { return *hero().template getComponent<T>(); }
    Rigidbody& body() { return *hero().template getComponent<Rigidbody>(); }
    HUD& life() { return *engine.registry.get<HUD>(); }
    HUDMana& mana() { return *engine.registry.get<HUDMana>(); }
    std::vector<Attack*> punches() { return scene().findObjectsOfType<Attack>(); }
    void stick(float x) {
        InputEvent e;
        e.type = InputEvent::Type::StickX;
        e.value = x;
        engine.input.queue(e);
    }

private:
    void build() {
        auto& g = scene().createObject("Ground");
        g.layer = PhysicsWorld::of(engine).layers().index("Ground");
        g.transform.setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>().size = {40, 1};

        scene().createObject("Main Camera").addComponent<Camera>();
        auto& sound = scene().createObject("SoundManager");
        sound.addComponent<SoundManager>().fxSource = &sound.addComponent<AudioChannel>();
        auto& lifeObj = scene().createObject("LifeBar");
        auto& lifeBar = lifeObj.addComponent<HUD>();
        lifeBar.lifeBar = &lifeObj.addComponent<UIImage>();
        auto& manaObj = scene().createObject("ManaBar");
        auto& manaBar = manaObj.addComponent<HUDMana>();
        manaBar.manaBar = &manaObj.addComponent<UIImage>();
        for (int i = 0; i <= 8; ++i) {
            auto s = engine.assets.put<Sprite>("bar#" + std::to_string(i), std::make_shared<Sprite>());
            if (i <= 6) lifeBar.sprites.push_back(s);
            manaBar.sprites.push_back(s);
        }

        if (!punch_) {
            punch_ = &engine.templates.createObject("PunchWave");
            punch_->tag = "Attack";
            auto& a = punch_->addComponent<Attack>();
            a.speed = 0;
            a.timeDestroy = 100;
        }
        auto& hero = scene().createObject("Player");
        hero.tag = "Player";
        hero.transform.setPosition({heroAt_, 0});
        auto& rb = hero.addComponent<Rigidbody>();
        rb.gravityScale = kGravityScale;
        rb.constraints = Constraints::FreezeRotation;
        auto& box = hero.addComponent<BoxCollider>();
        box.size = {0.8f, 1.9f};
        box.offset = {0, -0.05f};
        box.friction = 0;  // as the hero prefab: the ground never brakes a run
        hero.addComponent<SpriteRenderer>();
        auto& spawn = scene().createObject("AttackSpawn", &hero);
        spawn.transform.setLocalPosition({0.6f, 0.05f, 0});
        auto& lineEnd = scene().createObject("GroundLineEnd", &hero);
        lineEnd.transform.setLocalPosition({0, -1.1f, 0});
        auto& c = hero.addComponent<T>();
        c.jumpForce = kJumpForce;
        c.attackRate = 0.3f;
        c.attackPrefab = punch_;
        c.spawnAttack = &spawn;
        c.groundCheck = &lineEnd;
        if (configure_) configure_(c, hero);
    }

    std::function<void(T&, GameObject&)> configure_;
    Vec2 heroAt_;
    GameObject* punch_ = nullptr;
};

using Counts = std::pair<size_t, size_t>;

// Punches made while `key` is held for `seconds`, then after a second press
// once the cooldown is over.
template <class T>
Counts punchesHeldThenPressedAgain(KeyCode key, float seconds) {
    ControllerWorld<T> w([](T& c, GameObject&) {
        if constexpr (requires { c.health; }) c.health = 3;
    });
    w.step(20);
    w.press(key);
    w.stepSeconds(seconds);
    const size_t held = w.punches().size();
    w.release(key);
    w.stepSeconds(0.5f);
    w.press(key);
    w.step();
    return {held, w.punches().size()};
}
}  // namespace

TEST(AltControllers, HeldFire1RepeatsThePunchAtEveryCooldownButPlayer3WantsANewPress) {
    // 0.9 s held with a 0.3 s cooldown: a punch at once and two more.
    EXPECT_EQ(punchesHeldThenPressedAgain<Player2>(KeyCode::LeftControl, 0.9f), (Counts{3, 4}));
    EXPECT_EQ(punchesHeldThenPressedAgain<PlayerBackup>(KeyCode::LeftControl, 0.9f), (Counts{3, 4}));
    EXPECT_EQ(punchesHeldThenPressedAgain<Player3>(KeyCode::Down, 0.9f), (Counts{1, 2}));
    // Player3's Fire1 is nothing to it, and Player2 reads no down arrow.
    EXPECT_EQ(punchesHeldThenPressedAgain<Player3>(KeyCode::LeftControl, 0.9f).second, 0u);
    EXPECT_EQ(punchesHeldThenPressedAgain<Player2>(KeyCode::Down, 0.9f).second, 0u);
}

TEST(AltControllers, Player3TouchJumpLiftsInTheAirAndStopJumpCancelsTheSecondPush) {
    // Each push adds jumpForce / mass over one physics step.
    const float push = kJumpForce * kDt;
    struct Case {
        const char* what;
        std::function<int(canopy::test::World&, Player3&)> touch;  // frames it steps
        float pushes;
    };
    const Case cases[] = {
        {"no touch", [](auto&, Player3&) { return 0; }, 0},
        {"a touch held: at once and again in the next frame", [](auto&, Player3& p) { p.Jump(); return 0; }, 2},
        {"a touch let go before the next frame",
         [](auto&, Player3& p) {
             p.Jump();
             p.StopJump();
             return 0;
         },
         1},
        {"two touches in a row",
         [](auto& w, Player3& p) {
             p.Jump();
             w.step();
             p.Jump();
             return 1;
         },
         4},
    };
    for (const Case& c : cases) {
        ControllerWorld<Player3> w([](Player3& p, GameObject&) { p.speedX = 2.45f; p.health = 3; }, {0, 8});
        w.step(10);
        ASSERT_FALSE(w.controller().isGrounded()) << "falling";
        const float vy0 = w.body().velocity().y;
        w.step(4 - c.touch(w, w.controller()));
        const float fall = -9.81f * kGravityScale * 4 * kDt;
        EXPECT_NEAR(w.body().velocity().y - vy0 - fall, c.pushes * push, 0.05f) << c.what;
        EXPECT_FALSE(w.controller().jumping) << c.what;
    }
}

TEST(AltControllers, PlayerBackupRunsAtTheAxisValueTimesSpeedAndTurnsAsItCrossesZero) {
    ControllerWorld<PlayerBackup> w([](PlayerBackup& p, GameObject&) { p.speed = 6; p.health = 3; });
    w.step(20);
    struct Step {
        float axis;
        float vx;
        bool facingRight;
    };
    for (const Step s : {Step{0.5f, 3, true}, Step{-0.1f, -0.6f, false}, Step{0, 0, false}, Step{1, 6, true}}) {
        w.stick(s.axis);
        w.step(2);
        EXPECT_NEAR(w.body().velocity().x, s.vx, 1e-4f) << "axis " << s.axis;
        EXPECT_EQ(w.controller().isFacingRight(), s.facingRight) << "axis " << s.axis;
    }
    // The arrow keys are whole steps of the same axis.
    w.stick(0);
    w.press(KeyCode::Left);
    w.step(2);
    EXPECT_NEAR(w.body().velocity().x, -6, 1e-4f);
}

TEST(AltControllers, Player2IsOnTheGroundWhenItsLineReachesIt) {
    struct Case {
        const char* what;
        float lineEndY;  // below the hero's origin, whose feet are 1 below it
        bool set;
        bool grounded;
    };
    for (const Case c : {Case{"line past the feet", -1.1f, true, true}, Case{"line short of the feet", -0.5f, true, false},
                         Case{"no ground check", 0, false, false}}) {
        ControllerWorld<Player2> w([&](Player2& p, GameObject& hero) {
            if (!c.set) p.groundCheck = nullptr;
            hero.transform.find("GroundLineEnd")->setLocalPosition({0, c.lineEndY, 0});
        });
        w.step(20);
        EXPECT_EQ(w.controller().isGrounded(), c.grounded) << c.what;
    }
    // On the ground: a jump, then one air jump, then nothing.
    ControllerWorld<Player2> w;
    w.step(20);
    auto& p = w.controller();
    p.Jump();
    EXPECT_TRUE(p.jumping);
    EXPECT_TRUE(p.doubleJump);
    w.step(15);
    ASSERT_FALSE(p.isGrounded());
    w.body().setVelocity({0, -5});
    p.Jump();
    EXPECT_FLOAT_EQ(w.body().velocity().y, 0) << "the air jump stops the fall first";
    EXPECT_FALSE(p.doubleJump);
    w.step();
    const float vy = w.body().velocity().y;
    EXPECT_GT(vy, 5);
    p.Jump();
    w.step();
    EXPECT_LT(w.body().velocity().y, vy) << "no third jump";
}

TEST(AltControllers, ThePunchObjectIsTurnedToFlyLeftWhenTheHeroFacesLeft) {
    ControllerWorld<Player3> w([](Player3& p, GameObject&) { p.speedX = 2.45f; p.health = 3; });
    w.step(20);
    w.tap(KeyCode::Down);
    w.step();
    ASSERT_EQ(w.punches().size(), 1u);
    EXPECT_GT(w.punches()[0]->transform().right().x, 0.99f);
    w.press(KeyCode::Left);
    w.step(2);
    w.release(KeyCode::Left);
    ASSERT_FALSE(w.controller().isFacingRight());
    w.stepSeconds(0.4f);
    w.tap(KeyCode::Down);
    w.step();
    ASSERT_EQ(w.punches().size(), 2u);
    Attack* left = w.punches()[0]->transform().position().x < w.punches()[1]->transform().position().x ? w.punches()[0]
                                                                                                       : w.punches()[1];
    EXPECT_LT(left->transform().right().x, -0.99f) << "its right axis points to -x";
    EXPECT_LT(left->transform().position().x, w.hero().transform.position().x) << "spawned at the mirrored spawn point";
}

template <class T>
void dieWithoutMana() {
    ControllerWorld<T> w([](T& c, GameObject&) { c.health = 1; });
    w.step(20);
    HUDMana::refresh(w.engine, 5);
    w.controller().DamagePlayer();
    EXPECT_FALSE(w.controller().isAlive);
    EXPECT_EQ(w.life().lifeBar->sprite, w.life().sprites[0]);
    EXPECT_EQ(w.mana().manaBar->sprite, w.mana().sprites[5]) << "the mana bar keeps what it showed";
    EXPECT_FLOAT_EQ(w.body().velocity().x, 0);
    GameObject* dead = &w.hero();
    w.stepSeconds(2.9f);
    EXPECT_EQ(&w.hero(), dead);
    w.stepSeconds(0.2f);
    EXPECT_NE(&w.hero(), dead) << "the level reloads 3 s after death";
    EXPECT_TRUE(w.controller().isAlive);
}

TEST(AltControllers, Player3AndPlayerBackupDieLeavingTheManaBarAlone) {
    dieWithoutMana<Player3>();
    dieWithoutMana<PlayerBackup>();
}

TEST(AltControllers, HitsFlashForTwoSecondsAndALifePotionHasNoCap) {
    ControllerWorld<PlayerBackup> w([](PlayerBackup& c, GameObject&) { c.health = 3; });
    w.step(20);
    auto& p = w.controller();
    p.DamagePlayer();
    p.DamagePlayer();
    EXPECT_EQ(p.health, 2) << "the second hit falls in the invulnerability";
    EXPECT_TRUE(p.invunerable);
    w.stepSeconds(2.05f);
    EXPECT_FALSE(p.invunerable);
    EXPECT_TRUE(w.hero().template getComponent<SpriteRenderer>()->enabled());
    for (int i = 0; i < 5; ++i) p.PlayerHP();
    EXPECT_EQ(p.health, 7);
    EXPECT_EQ(w.life().lifeBar->sprite, w.life().sprites[6]) << "a value past the bar's last sprite leaves it as it was";
}

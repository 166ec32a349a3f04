// Contact reports: enter, stay and exit for triggers and collisions, and
// handlers that destroy or switch things while reports are going out.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/reflection.h"
#include "engine/physics/physics_fixture.h"

using namespace canopy;
using namespace canopy::test;

namespace {

// A hero-like body floating inside a static trigger area.
struct TriggerScene {
    World w;
    GameObject& area = box(w, "Area", {0, 0}, {4, 4}, false);
    GameObject& hero = box(w, "Hero", {0, 0});
    Recorder& areaLog = area.addComponent<Recorder>();
    Recorder& heroLog = hero.addComponent<Recorder>();
    TriggerScene() {
        area.getComponent<Collider>()->isTrigger = true;
        hero.getComponent<Rigidbody>()->gravityScale = 0;
    }
};

// Listeners of known classes hear only what they have handlers for (no
// report is made for the rest); their handlers are found however declared.
struct Heard : Behaviour {
    std::vector<std::string> log;
    void note(const char* what, const Contact& c) { log.push_back(std::string(what) + " " + c.gameObject->name); }
};
struct PrivateStay : Heard {
private:
    void onCollisionStay(const Contact& c) override { note("collision-stay", c); }
};
struct ExitingBase : Heard {
    void onTriggerExit(const Contact& c) override { note("trigger-exit", c); }
};
struct InheritedExit : ExitingBase {};
struct EnterOnly : Heard {
    void onTriggerEnter(const Contact& c) override { note("trigger-enter", c); }
    void onCollisionEnter(const Contact& c) override { note("collision-enter", c); }
};
CANOPY_REFLECT(PrivateStay) {}
CANOPY_REFLECT(InheritedExit) {}
CANOPY_REFLECT(EnterOnly) {}

}  // namespace

TEST(Contacts, TriggerEnterOncePerOverlapAndAgainAfterOffAndOn) {
    TriggerScene s;
    s.w.step(10);
    EXPECT_EQ(s.areaLog.count("trigger-enter Hero"), 1);
    EXPECT_EQ(s.heroLog.count("trigger-enter Area"), 1);
    EXPECT_GE(s.heroLog.count("trigger-stay Area"), 8);
    EXPECT_EQ(s.heroLog.count("trigger-exit Area"), 0);

    // Off and at once on again, with no step between.
    auto* c = s.hero.getComponent<Collider>();
    c->setEnabled(false);
    c->setEnabled(true);
    s.w.step(5);
    EXPECT_EQ(s.heroLog.count("trigger-exit Area"), 1);
    EXPECT_EQ(s.heroLog.count("trigger-enter Area"), 2);
    EXPECT_EQ(s.areaLog.count("trigger-enter Hero"), 2);

    // Leaving reports an exit once, and nothing more after it.
    s.hero.transform.setPosition({10, 0, 0});
    s.w.step(5);
    EXPECT_EQ(s.heroLog.count("trigger-exit Area"), 2);
    EXPECT_EQ(s.areaLog.count("trigger-exit Hero"), 2);
    const size_t n = s.heroLog.log.size();
    s.w.step(5);
    EXPECT_EQ(s.heroLog.log.size(), n);
}

// Spikes that come out under a hero standing still: the sleeping body still
// meets the trigger that appears around it (a trigger switched on, or a new one).
TEST(Contacts, ATriggerSwitchedOnAroundASleepingBodyReportsIt) {
    World w;
    box(w, "Ground", {0, -0.5f}, {10, 1}, false);
    GameObject& hero = box(w, "Hero", {0, 0.5f});
    Recorder& heroLog = hero.addComponent<Recorder>();
    GameObject& spikes = box(w, "Spikes", {0, 0.5f}, {1.5f, 1.5f}, false);
    spikes.getComponent<Collider>()->isTrigger = true;
    spikes.setActive(false);
    w.step(180);
    ASSERT_FALSE(hero.getComponent<Rigidbody>()->isAwake()) << "the hero has settled and sleeps";
    spikes.setActive(true);
    w.step(3);
    EXPECT_EQ(heroLog.count("trigger-enter Spikes"), 1);
}

TEST(Contacts, SwitchingOffAndOnInsideAHandlerReportsAnew) {
    TriggerScene s;
    int toggles = 0;
    s.heroLog.onEnter = [&](Recorder& r, const Contact& c) {
        if (toggles++ > 0) return;
        c.ownCollider->setEnabled(false);
        c.ownCollider->setEnabled(true);
        EXPECT_EQ(&r.gameObject(), &s.hero);
    };
    s.w.step(5);
    EXPECT_EQ(s.heroLog.count("trigger-enter Area"), 2);
    EXPECT_EQ(s.heroLog.count("trigger-exit Area"), 1);
}

TEST(Contacts, MirroringAnObjectDoesNotReportItsContactsAgain) {
    TriggerScene s;
    s.w.step(3);
    Vec3 scale = s.hero.transform.localScale();
    scale.x = -scale.x;  // the hero turns round
    s.hero.transform.setLocalScale(scale);
    s.w.step(3);
    EXPECT_EQ(s.heroLog.count("trigger-enter Area"), 1);
    EXPECT_EQ(s.heroLog.count("trigger-exit Area"), 0);
}

TEST(Contacts, ReportsGoToTheColliderObjectAndItsBodyObject) {
    World w;
    GameObject& hero = box(w, "Hero", {0, 0});
    hero.getComponent<Rigidbody>()->gravityScale = 0;
    GameObject& punch = w.create("PunchArea", &hero);
    punch.transform.setLocalPosition({1, 0, 0});
    punch.addComponent<BoxCollider>().isTrigger = true;
    punch.tag = "Attack";
    GameObject& snake = box(w, "Snake", {1.2f, 0}, {0.5f, 0.5f}, false);
    auto& heroLog = hero.addComponent<Recorder>();
    auto& punchLog = punch.addComponent<Recorder>();
    auto& snakeLog = snake.addComponent<Recorder>();
    heroLog.setEnabled(false);  // reports reach switched-off behaviours too
    Handle<Collider> own;
    std::string tag;
    snakeLog.onEnter = [&](Recorder&, const Contact& c) {
        own = c.ownCollider;
        tag = std::string(c.tag);
    };
    w.step();
    EXPECT_EQ(punch.getComponent<Collider>()->attachedRigidbody(), hero.getComponent<Rigidbody>());
    EXPECT_EQ(heroLog.count("trigger-enter Snake"), 1);
    EXPECT_EQ(punchLog.count("trigger-enter Snake"), 1);
    EXPECT_EQ(snakeLog.count("trigger-enter PunchArea"), 1);
    EXPECT_EQ(tag, "Attack");
    EXPECT_EQ(own.get(), snake.getComponent<Collider>());
}

TEST(Contacts, CollisionsReportEnterStayExitWithNormal) {
    World w;
    tileGround(w, {-5, 0}, {std::string(10, '#')});
    GameObject& crate = box(w, "Crate", {0, 1});
    auto& log = crate.addComponent<Recorder>();
    Vec2 normal;
    log.onEnter = [&](Recorder&, const Contact& c) { normal = c.normal; };
    w.stepSeconds(0.5f);
    EXPECT_EQ(log.count("collision-enter Ground"), 1);
    EXPECT_GE(log.count("collision-stay Ground"), 1);
    EXPECT_NEAR(normal.y, -1.0f, 1e-3f);  // from the crate towards the ground
    crate.getComponent<Rigidbody>()->setVelocity({0, 8});
    w.stepSeconds(0.3f);
    EXPECT_EQ(log.count("collision-exit Ground"), 1);
}

TEST(Contacts, DestroyingAndSwitchingInsideHandlersIsSafe) {
    World w;
    GameObject& hero = box(w, "Hero", {0, 0});
    hero.getComponent<Rigidbody>()->gravityScale = 0;
    hero.getComponent<Collider>()->isTrigger = true;
    auto& heroLog = hero.addComponent<Recorder>();
    std::vector<GameObject*> coins;
    auto heard = std::make_shared<std::vector<std::string>>();  // outlives the coins
    for (int i = 0; i < 4; ++i) {
        GameObject& coin = box(w, "Coin" + std::to_string(i), {0.1f * i, 0}, {0.5f, 0.5f});
        coin.getComponent<Rigidbody>()->gravityScale = 0;
        coin.getComponent<Collider>()->isTrigger = true;
        coin.addComponent<Recorder>().onEnter = [heard](Recorder& r, const Contact& c) {
            if (c.gameObject->name == "Hero") heard->push_back(r.gameObject().name);
        };
        coins.push_back(&coin);
    }
    // The first report destroys every coin, switches one coin's collider off,
    // another coin's object off, and the hero's own collider off and on.
    heroLog.onEnter = [&](Recorder&, const Contact& c) {
        for (GameObject* coin : coins) w.scene().destroy(*coin);
        coins[1]->getComponent<Collider>()->setEnabled(false);
        coins[2]->setActive(false);
        c.ownCollider->setEnabled(false);
        c.ownCollider->setEnabled(true);
        heroLog.onEnter = nullptr;
    };
    w.step();
    // This step's reports still reach everyone who is active: the hero hears
    // every coin, the coins hear the hero, except the one switched off.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(heroLog.count("trigger-enter Coin" + std::to_string(i)), 1) << i;
    EXPECT_EQ(*heard, (std::vector<std::string>{"Coin0", "Coin1", "Coin3"}));
    w.step(5);  // the coins are gone: nothing more is reported about them
    for (int i = 0; i < 4; ++i) EXPECT_EQ(heroLog.count("trigger-enter Coin" + std::to_string(i)), 1) << i;
    EXPECT_EQ(heroLog.count("trigger-exit Coin0"), 0);
    EXPECT_EQ(physics(w).colliderCount(), 1u);
    EXPECT_EQ(physics(w).bodyCount(), 1u);
}

TEST(Contacts, OrderOfReportsRepeatsFromRunToRun) {
    auto run = [] {
        World w;
        tileGround(w, {-10, 0}, {std::string(20, '#')});
        std::vector<std::string> all;
        for (int i = 0; i < 12; ++i) {
            GameObject& b = box(w, "B" + std::to_string(i), {-5.0f + 0.8f * i, 1.0f + 0.9f * (i % 3)}, {0.7f, 0.7f});
            b.addComponent<Recorder>();
        }
        w.stepSeconds(2);
        for (auto* r : w.scene().findObjectsOfType<Recorder>())
            for (auto& l : r->log) all.push_back(r->gameObject().name + ": " + l);
        return all;
    };
    const auto first = run();
    EXPECT_GT(first.size(), 50u);
    EXPECT_EQ(first, run());
}

TEST(Contacts, LayerMatrixKeepsLayersApart) {
    World w;
    testLayers(w);
    physics(w).setLayerCollision("Enemy", "Ground", false);
    tileGround(w, {-5, 0}, {std::string(10, '#')});
    GameObject& ghost = box(w, "Ghost", {0, 1});
    ghost.layer = layerOf(w, "Enemy");
    GameObject& crate = box(w, "Crate", {2, 1});
    // A trigger on a layer kept apart still reports what enters it.
    GameObject& sense = box(w, "Sense", {-2, 0}, {1, 1});
    sense.layer = layerOf(w, "Enemy");
    sense.getComponent<Collider>()->isTrigger = true;
    sense.getComponent<Rigidbody>()->gravityScale = 0;
    Recorder& senseLog = sense.addComponent<Recorder>();
    w.stepSeconds(1);
    EXPECT_LT(ghost.transform.position().y, -1.0f);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.03f);
    EXPECT_EQ(senseLog.count("trigger-enter Ground"), 1);
    EXPECT_FALSE(physics(w).setLayerCollision("Nowhere", "Ground", true));
}

// A collider's own ignored layers: no touch and no report on either side,
// kept by a copy, and changed in play with reports as for any contact.
TEST(Contacts, IgnoredLayersMeetNothingOnThem) {
    World w;
    testLayers(w);
    GameObject& ground = tileGround(w, {-5, 0}, {std::string(10, '#')});
    Recorder& groundLog = ground.addComponent<Recorder>();
    const LayerMask groundOnly = LayerMask::layer(layerOf(w, "Ground"));
    // A trigger area resting half in the ground, with a crate inside it.
    GameObject& sense = box(w, "Sense", {-2, 0}, {2, 2});
    sense.getComponent<Rigidbody>()->gravityScale = 0;
    auto* area = sense.getComponent<Collider>();
    area->isTrigger = true;
    area->ignoreLayers = groundOnly;
    Recorder& senseLog = sense.addComponent<Recorder>();
    box(w, "Crate", {-2, 0.6f}, {0.5f, 0.5f});
    // A solid box that ignores the ground falls through it; its copy too.
    GameObject& ghost = box(w, "Ghost", {2, 1});
    ghost.getComponent<Collider>()->ignoreLayers = groundOnly;
    GameObject& copy = w.scene().instantiate(ghost, {3, 1, 0}, {});
    w.stepSeconds(1);
    EXPECT_LT(ghost.transform.position().y, -1.0f);
    EXPECT_LT(copy.transform.position().y, -1.0f);
    EXPECT_EQ(senseLog.count("trigger-enter Crate"), 1);
    EXPECT_EQ(senseLog.count("trigger-enter Ground"), 0);
    EXPECT_EQ(groundLog.count("trigger-enter Sense"), 0);

    area->setIgnoreLayers(LayerMask());
    w.step(2);
    EXPECT_EQ(senseLog.count("trigger-enter Ground"), 1);
    EXPECT_EQ(groundLog.count("trigger-enter Sense"), 1);
    area->setIgnoreLayers(groundOnly);
    w.step(2);
    EXPECT_EQ(senseLog.count("trigger-exit Ground"), 1);
    EXPECT_EQ(groundLog.count("trigger-exit Sense"), 1);
    EXPECT_EQ(senseLog.count("trigger-exit Crate"), 0);
}

TEST(Contacts, EachListenerHearsTheHandlersItHas) {
    World w;
    tileGround(w, {-5, 0}, {std::string(10, '#')});
    GameObject& crate = box(w, "Crate", {0, 0.6f});
    GameObject& zone = box(w, "Zone", {0, 0.5f}, {2, 2}, false);
    zone.getComponent<Collider>()->isTrigger = true;
    auto& stays = crate.addComponent<PrivateStay>();
    auto& exits = crate.addComponent<InheritedExit>();
    auto& enters = crate.addComponent<EnterOnly>();
    w.step(20);  // landed, still awake
    crate.transform.setPosition({0, 5, 0});
    w.step(2);
    EXPECT_GE(std::count(stays.log.begin(), stays.log.end(), "collision-stay Ground"), 10);
    EXPECT_EQ(exits.log, std::vector<std::string>{"trigger-exit Zone"});
    EXPECT_EQ(enters.log, (std::vector<std::string>{"trigger-enter Zone", "collision-enter Ground"}));
}

namespace {

// Writes every report it hears into a log shared by the scene, as
// "hearer: kind other/own collider's object".
struct Tattler : Behaviour {
    std::vector<std::string>* all = nullptr;
    std::function<void()> onStay;  // called once from the next trigger stay it hears
    void note(const char* what, const Contact& c) {
        all->push_back(gameObject().name + ": " + what + " " + c.gameObject->name + "/" +
                       (c.ownCollider ? c.ownCollider->gameObject().name : "-"));
    }
    void onTriggerEnter(const Contact& c) override { note("enter", c); }
    void onTriggerStay(const Contact& c) override {
        note("stay", c);
        if (auto f = std::exchange(onStay, nullptr)) f();
    }
    void onTriggerExit(const Contact& c) override { note("exit", c); }
};

// A trigger zone holding a cart, whose wheel's collider moves with the
// cart's body (reports about the wheel reach the wheel and the cart), and a
// crate. Every step reports the zone-wheel stay, then the zone-crate stay.
struct Yard {
    World w;
    std::vector<std::string> heard;
    GameObject& zone = box(w, "Zone", {0, 0}, {6, 2}, false);
    GameObject& cart = w.create("Cart");
    GameObject& wheel = w.create("Wheel", &cart);
    BoxCollider& wheelShape = wheel.addComponent<BoxCollider>();  // goes live before the crate's
    GameObject& crate = box(w, "Crate", {2, 0});
    Yard() {
        zone.getComponent<Collider>()->isTrigger = true;
        cart.addComponent<Rigidbody>().gravityScale = 0;
        crate.getComponent<Rigidbody>()->gravityScale = 0;
        for (GameObject* o : {&zone, &cart, &wheel, &crate}) o->addComponent<Tattler>().all = &heard;
    }
    // The reports of one step.
    std::vector<std::string> step() {
        heard.clear();
        w.step();
        return heard;
    }
};

}  // namespace

// Whatever a handler destroys or switches off while a step's reports go out,
// the rest of that step's reports read only live objects (the sanitizer
// build checks it): objects switched off hear nothing more, objects destroyed
// hear the rest of the frame, and once freed nothing names them.
TEST(Contacts, AStayHandlerMayDestroyOrSwitchOffAnything) {
    using Lines = std::vector<std::string>;
    const Lines usual = {"Zone: stay Wheel/Zone", "Wheel: stay Zone/Wheel", "Cart: stay Zone/Wheel",
                         "Zone: stay Crate/Zone", "Crate: stay Zone/Crate"};
    struct Case {
        const char* what;
        std::function<void(Yard&)> act;  // done by the wheel in the middle of the zone-wheel stay
        Lines then, next;                // that step's reports and the next step's
    };
    const Case cases[] = {
        {"destroy its own object", [](Yard& y) { y.w.scene().destroy(y.wheel); }, usual, {"Cart: exit Zone/-", "Zone: stay Crate/Zone", "Crate: stay Zone/Crate"}},
        {"destroy its body's object", [](Yard& y) { y.w.scene().destroy(y.cart); }, usual, {"Zone: stay Crate/Zone", "Crate: stay Zone/Crate"}},
        {"switch its body's object off", [](Yard& y) { y.cart.setActive(false); },
         {"Zone: stay Wheel/Zone", "Wheel: stay Zone/Wheel", "Zone: stay Crate/Zone", "Crate: stay Zone/Crate"},
         {"Zone: exit Wheel/Zone", "Zone: stay Crate/Zone", "Crate: stay Zone/Crate"}},
        {"destroy the other", [](Yard& y) { y.w.scene().destroy(y.zone); }, usual, {}},
        {"destroy a third", [](Yard& y) { y.w.scene().destroy(y.crate); }, usual, {"Zone: stay Wheel/Zone", "Wheel: stay Zone/Wheel", "Cart: stay Zone/Wheel"}},
        {"switch a third off", [](Yard& y) { y.crate.setActive(false); },
         {"Zone: stay Wheel/Zone", "Wheel: stay Zone/Wheel", "Cart: stay Zone/Wheel", "Zone: stay Crate/Zone"},
         {"Zone: exit Crate/Zone", "Zone: stay Wheel/Zone", "Wheel: stay Zone/Wheel", "Cart: stay Zone/Wheel"}},
        {"switch its own collider off", [](Yard& y) { y.wheelShape.setEnabled(false); }, usual,
         {"Zone: exit Wheel/Zone", "Wheel: exit Zone/Wheel", "Cart: exit Zone/Wheel", "Zone: stay Crate/Zone", "Crate: stay Zone/Crate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y;
        y.w.step(3);
        ASSERT_EQ(y.step(), usual);
        y.wheel.getComponent<Tattler>()->onStay = [&] { c.act(y); };
        EXPECT_EQ(y.step(), c.then);
        EXPECT_EQ(y.step(), c.next);
    }
}

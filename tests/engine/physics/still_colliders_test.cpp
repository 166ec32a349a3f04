// Colliders without a body (coins, scenery) share a few static bodies in
// the simulation. Each must still be found where its object stands, and a
// change to one must reach its shape alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_internal.h"

using namespace canopy;
using namespace canopy::test;

namespace {

int box2dBodies(World& w) { return physics(w).impl().world.GetBodyCount(); }

// A row of still platforms, each with a crate resting on it.
struct Row {
    World w;
    std::vector<GameObject*> platforms, crates;
    explicit Row(int n) {
        testLayers(w);
        for (int i = 0; i < n; ++i) {
            platforms.push_back(&box(w, "Platform" + std::to_string(i), {2.0f * static_cast<float>(i), 0}, {1, 1}, false));
            crates.push_back(&box(w, "Crate" + std::to_string(i), {2.0f * static_cast<float>(i), 1.0f}, {0.5f, 0.5f}));
        }
        w.stepSeconds(2);
    }
    Collider* at(Vec2 p, LayerMask mask = LayerMask::everything()) { return physics(w).overlapPoint(p, mask); }
    float crateY(int i) { return crates[static_cast<std::size_t>(i)]->transform.position().y; }
};

}  // namespace

TEST(StillColliders, ShareBodiesYetEachIsFoundWhereItStands) {
    Row r(200);
    // 200 crates with bodies of their own; the platforms share a handful.
    EXPECT_LT(box2dBodies(r.w), 200 + 10);
    for (int i = 0; i < 200; i += 37) {
        EXPECT_EQ(r.at({2.0f * static_cast<float>(i), 0}), r.platforms[static_cast<std::size_t>(i)]->getComponent<BoxCollider>());
        EXPECT_NEAR(r.crateY(i), 0.75f, 0.02f) << "crate " << i << " rests on its platform";
    }
}

TEST(StillColliders, AChangeReachesThatShapeAlone) {
    struct Case {
        const char* name;
        std::function<void(Row&, GameObject&)> change;
        Vec2 findAt;      // where platform 5 is found afterwards (nan: nowhere)
        bool crateFalls;  // whether the crate on it drops below
    };
    const float none = std::nanf("");
    const Case cases[] = {
        {"moved after resting", [](Row&, GameObject& p) { p.transform.setPosition({10, 5, 0}); }, {10, 5}, true},
        {"parent moved",
         [](Row& r, GameObject& p) {
             GameObject& holder = r.w.create("Holder");
             p.transform.setParent(&holder.transform, true);
             r.w.step();
             holder.transform.setPosition({0, 5, 0});
         },
         {10, 5}, true},
        {"resized", [](Row&, GameObject& p) { p.getComponent<BoxCollider>()->setSize({1.8f, 1}); }, {10.8f, 0}, false},
        {"made a trigger", [](Row&, GameObject& p) { p.getComponent<BoxCollider>()->setTrigger(true); }, {10, 0}, true},
        {"switched off", [](Row&, GameObject& p) { p.getComponent<BoxCollider>()->setEnabled(false); }, {none, none}, true},
        {"switched off and on",
         [](Row& r, GameObject& p) {
             p.getComponent<BoxCollider>()->setEnabled(false);
             r.w.step();
             p.getComponent<BoxCollider>()->setEnabled(true);
         },
         {10, 0}, false},
        {"destroyed", [](Row& r, GameObject& p) { r.w.scene().destroy(p); }, {none, none}, true},
        {"given a body", [](Row&, GameObject& p) { p.addComponent<Rigidbody>(); }, {none, none}, true},
    };
    for (const Case& c : cases) {
        Row r(12);
        GameObject& p = *r.platforms[5];
        c.change(r, p);
        r.w.stepSeconds(1);
        if (std::isnan(c.findAt.x)) EXPECT_EQ(r.at({10, 0}), nullptr) << c.name;
        else EXPECT_EQ(r.at(c.findAt), p.getComponent<BoxCollider>()) << c.name;
        if (c.crateFalls) EXPECT_LT(r.crateY(5), 0.0f) << c.name;
        else EXPECT_NEAR(r.crateY(5), 0.75f, 0.02f) << c.name;
        // The platforms on either side and their crates are as they were.
        for (int i : {4, 6}) {
            EXPECT_EQ(r.at({2.0f * static_cast<float>(i), 0}), r.platforms[static_cast<std::size_t>(i)]->getComponent<BoxCollider>())
                << c.name;
            EXPECT_NEAR(r.crateY(i), 0.75f, 0.02f) << c.name;
        }
    }
}

TEST(StillColliders, AMovedOneOnALayerIsFoundOnThatLayerOnly) {
    Row r(8);
    GameObject& p = *r.platforms[3];
    p.setLayer(layerOf(r.w, "Enemy"));
    p.transform.setPosition({6, -3, 0});
    r.w.step();
    const auto* c = p.getComponent<BoxCollider>();
    EXPECT_EQ(r.at({6, -3}, LayerMask::layer(layerOf(r.w, "Enemy"))), c);
    EXPECT_EQ(r.at({6, -3}, LayerMask::layer(layerOf(r.w, "Default"))), nullptr);
    EXPECT_EQ(r.at({6, 0}), nullptr);
}

TEST(StillColliders, PlacedBeforeTheirFirstStepTheyStayShared) {
    // A spawner puts a new coin where it belongs right after making it.
    World w;
    std::vector<GameObject*> coins;
    for (int i = 0; i < 100; ++i) {
        GameObject& o = w.create("Coin");
        auto& c = o.addComponent<CircleCollider>();
        c.radius = 0.3f;
        c.setTrigger(true);
        o.transform.setPosition({static_cast<float>(i), 2, 0});
        coins.push_back(&o);
    }
    GameObject& hero = box(w, "Hero", {50, 3}, {0.5f, 0.5f});
    auto& ears = hero.addComponent<Recorder>();
    w.stepSeconds(1);
    EXPECT_LT(box2dBodies(w), 10);
    EXPECT_EQ(physics(w).overlapPoint({37, 2}), coins[37]->getComponent<CircleCollider>());
    EXPECT_EQ(ears.count("trigger-enter Coin"), 1) << "the hero falls through one coin";
    EXPECT_EQ(ears.count("trigger-exit Coin"), 1);
}

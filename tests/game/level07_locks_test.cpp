// Level07's barred gate with the real hero and map: walking into it without
// the gate key leaves it shut and its tip in place; the key from the ledge
// opens it, is used up, and the tip goes when the hero comes back with it.
#include <gtest/gtest.h>

#include <string>

#include "player/inventory.h"
#include "player/player.h"
#include "support/level_engine.h"
#include "ui/tip_text.h"
#include "world/collectable.h"
#include "world/key_drop.h"

using namespace canopy;

namespace {

struct Level07 : test::LevelEngine {
    Level07() {
        EXPECT_TRUE(load("Level07"));
        seconds(0.2f);
    }
    void seconds(float s) { step(static_cast<int>(s * 60)); }
    GameObject& hero() { return engine.scene.findObjectOfType<game::Player>()->gameObject(); }
    void put(Vec2 at) {
        hero().transform.setPosition({at.x, at.y, 0});
        seconds(0.5f);
    }
    // The tip that waits for the gate key (the tree's waits for the axe).
    const game::TipText* gateTip(const game::Collectable& gate) {
        for (const auto* tip : engine.scene.findObjectsOfType<game::TipText>())
            if (tip->key == gate.key) return tip;
        return nullptr;
    }
};

}  // namespace

TEST(Level07Locks, TheGateHoldsWithoutItsKeyAndTheLedgeKeyOpensIt) {
    Level07 level;
    auto* gate = level.engine.scene.findObjectOfType<game::Collectable>();
    ASSERT_NE(gate, nullptr);
    GameObject* bars = gate->gameObject().findChild("Bars");
    ASSERT_NE(bars, nullptr);
    const float gateX = gate->transform().position2D().x;
    const Vec2 before{gateX - 4, 5};

    level.put(before);
    level.press(KeyCode::Right);
    level.seconds(2);
    EXPECT_LT(level.hero().transform.position2D().x, gateX) << "the bars hold the hero back";
    EXPECT_TRUE(bars->activeSelf());
    EXPECT_NE(level.gateTip(*gate), nullptr) << "the tip stays while the key is missing";
    level.release(KeyCode::Right);

    // The key drop on the ledge gives the very key this gate asks for.
    game::KeyDrop* drop = nullptr;
    for (auto* d : level.engine.scene.findObjectsOfType<game::KeyDrop>())
        if (d->key == gate->key) drop = d;
    ASSERT_NE(drop, nullptr) << "a key drop gives the gate's key";
    level.put(drop->transform().position2D());
    auto* ring = level.engine.registry.get<game::Inventory>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->CheckKey(gate->key));

    level.put(before);
    EXPECT_EQ(level.gateTip(*gate), nullptr) << "back with the key, the tip is gone";
    level.press(KeyCode::Right);
    level.seconds(2);
    EXPECT_GT(level.hero().transform.position2D().x, gateX + 2) << "through the open gate";
    EXPECT_FALSE(bars->activeSelf());
    EXPECT_FALSE(ring->CheckKey(gate->key)) << "the gate keeps the key";
}

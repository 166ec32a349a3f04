// Level07's barred gates with the real hero and map: walking into one without
// the gate key leaves it shut and its tip in place; the key that lies nearest
// it opens it, is used up, and the tip goes when the hero comes back with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    // The gates from left to right.
    std::vector<game::Collectable*> gates() {
        auto all = engine.scene.findObjectsOfType<game::Collectable>();
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) {
            return a->transform().position2D().x < b->transform().position2D().x;
        });
        return all;
    }
    // Whether `tip` is still shown (a tip that has done its job is gone).
    bool shown(const game::TipText* tip) {
        for (const auto* t : engine.scene.findObjectsOfType<game::TipText>())
            if (t == tip) return true;
        return false;
    }
    // Of the objects that work with `gate`'s key, the one nearest it.
    template <typename T>
    T* nearest(const game::Collectable& gate) {
        T* best = nullptr;
        const float x = gate.transform().position2D().x;
        for (auto* o : engine.scene.findObjectsOfType<T>())
            if (o->key == gate.key &&
                (!best || std::abs(o->transform().position2D().x - x) < std::abs(best->transform().position2D().x - x)))
                best = o;
        return best;
    }
};

}  // namespace

TEST(Level07Locks, EachGateHoldsWithoutItsKeyAndTheKeyNearestItOpensIt) {
    const std::size_t count = Level07().gates().size();
    ASSERT_EQ(count, 2u) << "the tunnel's gate and the last one";
    for (std::size_t n = 0; n < count; ++n) {
        SCOPED_TRACE("gate " + std::to_string(n + 1));
        Level07 level;  // a fresh hero with no key for each gate
        game::Collectable* gate = level.gates()[n];
        GameObject* bars = gate->gameObject().findChild("Bars");
        ASSERT_NE(bars, nullptr);
        const float gateX = gate->transform().position2D().x;
        const Vec2 before{gateX - 4, 5};
        const game::TipText* tip = level.nearest<game::TipText>(*gate);
        ASSERT_NE(tip, nullptr) << "a tip tells where the gate's key is";
        ASSERT_LT(std::abs(tip->transform().position2D().x - gateX), 8) << "the tip stands by its gate";

        level.put(before);
        level.press(KeyCode::Right);
        level.seconds(2);
        EXPECT_LT(level.hero().transform.position2D().x, gateX) << "the bars hold the hero back";
        EXPECT_TRUE(bars->activeSelf());
        EXPECT_TRUE(level.shown(tip)) << "the tip stays while the key is missing";
        level.release(KeyCode::Right);

        game::KeyDrop* drop = level.nearest<game::KeyDrop>(*gate);
        ASSERT_NE(drop, nullptr) << "a key drop gives the gate's key";
        const float dropX = drop->transform().position2D().x;
        EXPECT_LT(dropX, gateX) << "the key lies on the way to its gate";
        if (n > 0) {
            EXPECT_GT(dropX, level.gates()[n - 1]->transform().position2D().x) << "past the gate before";
        }
        level.put(drop->transform().position2D());
        auto* ring = level.engine.registry.get<game::Inventory>();
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(ring->CheckKey(gate->key));

        level.put(before);
        EXPECT_FALSE(level.shown(tip)) << "back with the key, the tip is gone";
        level.press(KeyCode::Right);
        level.seconds(2);
        EXPECT_GT(level.hero().transform.position2D().x, gateX + 2) << "through the open gate";
        EXPECT_FALSE(bars->activeSelf());
        EXPECT_FALSE(ring->CheckKey(gate->key)) << "the gate keeps the key";
    }
}

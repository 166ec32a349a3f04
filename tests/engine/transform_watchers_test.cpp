// Transform change notices go only to the components that asked for them,
// for as long as they are live.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/harness.h"

using namespace canopy;
using canopy::test::World;

namespace {

// Asks to hear moves whenever it goes live; counts what it hears.
struct Watcher : Component {
    int heard = 0;
    void onLiveChanged(bool live) override {
        if (live) watchTransform();
    }
    void onTransformChanged() override { ++heard; }
};

// Never asks: it must never be told.
struct Deaf : Component {
    void onTransformChanged() override { ADD_FAILURE() << "a component that did not ask was told of a move"; }
};

// Moves the object by one path and makes the matrix again, so that the next
// change is a new one.
void moveAndSettle(GameObject& o, float x) {
    o.transform.setPosition({x, 0, 0});
    o.transform.localToWorld();
}

}  // namespace

TEST(TransformWatchers, EveryPathIsHeardByWatchersAndNoOneElse) {
    World w;
    GameObject& parent = w.create("parent");
    GameObject& o = w.create("watched", &parent);
    o.addComponent<Deaf>();
    auto& watcher = o.addComponent<Watcher>();
    o.addComponent<Deaf>();
    o.transform.localToWorld();

    struct Path {
        const char* name;
        std::function<void()> change;
    };
    const Path paths[] = {
        {"position", [&] { o.transform.setPosition({1, 2, 0}); }},
        {"local position", [&] { o.transform.setLocalPosition({3, 2, 0}); }},
        {"turn", [&] { o.transform.setLocalEulerAngles({0, 0, 30}); }},
        {"scale", [&] { o.transform.setLocalScale({2, 2, 1}); }},
        {"parent moved", [&] { parent.transform.setPosition({5, 0, 0}); }},
        {"parent turned", [&] { parent.transform.setEulerAngles({0, 0, 45}); }},
        {"re-parented", [&] { o.transform.setParent(nullptr); }},
    };
    for (const Path& p : paths) {
        const int before = watcher.heard;
        p.change();
        EXPECT_EQ(watcher.heard, before + 1) << p.name;
        o.transform.localToWorld();
    }
}

TEST(TransformWatchers, ABodyStepIsHeard) {
    World w;
    GameObject& o = w.create("crate");
    o.addComponent<Deaf>();
    o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>();
    auto& watcher = o.addComponent<Watcher>();
    w.step(10);
    // Each frame's step moves the falling crate once.
    EXPECT_GE(watcher.heard, 9);
    EXPECT_LT(o.transform.position().y, 0.0f);
}

TEST(TransformWatchers, WatchersComeAndGoMidScene) {
    World w;
    GameObject& o = w.create("busy");
    // More components than the object's quick list holds, so that watchers
    // are found both ways.
    auto& first = o.addComponent<Watcher>();
    std::vector<Component*> fillers;
    for (int i = 0; i < 20; ++i) fillers.push_back(&o.addComponent<Deaf>());
    auto& late = o.addComponent<Watcher>();
    o.transform.localToWorld();
    float x = 0;
    moveAndSettle(o, ++x);
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(late.heard, 1);

    // A component removed before both: the others keep their places in the
    // list as it closes up.
    w.scene().destroy(*fillers[3]);
    w.step();
    auto& middle = o.addComponent<Watcher>();
    moveAndSettle(o, ++x);
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(late.heard, 2);
    EXPECT_EQ(middle.heard, 1);

    // The first watcher removed: the one after it is still told, once.
    w.scene().destroy(first);
    w.step();
    for (int i = 0; i < 5; ++i) w.scene().destroy(*fillers[10 + i]);
    w.step();
    moveAndSettle(o, ++x);
    EXPECT_EQ(late.heard, 3);
    EXPECT_EQ(middle.heard, 2);

    // Switched off, it hears nothing; switched on, it asks again.
    late.setEnabled(false);
    moveAndSettle(o, ++x);
    EXPECT_EQ(late.heard, 3);
    EXPECT_EQ(middle.heard, 3);
    late.setEnabled(true);
    moveAndSettle(o, ++x);
    EXPECT_EQ(late.heard, 4);

    // The same for the whole object switched off and on.
    o.setActive(false);
    moveAndSettle(o, ++x);
    o.setActive(true);
    moveAndSettle(o, ++x);
    EXPECT_EQ(late.heard, 5);
    EXPECT_EQ(middle.heard, 5);

    // One that stops asking is not told again.
    middle.stopWatchingTransform();
    moveAndSettle(o, ++x);
    EXPECT_EQ(middle.heard, 5);
    EXPECT_EQ(late.heard, 6);
}

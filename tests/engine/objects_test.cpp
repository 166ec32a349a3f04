// Scene objects: transforms, spawning copies, lookups and handles.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/live_list.h"
#include "engine/core/reflection.h"
#include "engine/core/registered.h"
#include "support/harness.h"

using namespace canopy;
using canopy::test::World;

namespace {

struct Linked : Behaviour {
    Handle<GameObject> partner;  // a child of the same template, or an outside object
    int counter = 3;
};
// The spawning test relies on these two entries: it expects a copy to carry counter 7 and a
// partner that points inside the copy.
CANOPY_REFLECT(Linked) { t.field("partner", &Linked::partner).field("counter", &Linked::counter); }

// One class per duplicate rule; each counts its awake and start handlers.
struct Counted {
    // Besides being a base of the classes below, this is used by itself as an engine's run state,
    // where a fresh one must read 0.
    int awakes = 0, starts = 0;
};
struct KeepsFirst : Registered<KeepsFirst, duplicates::Ignore>, Counted {
    // Overriding awake must not switch off registration: the registry test expects the first
    // instance to be both counted here and entered in the registry.
    void awake() override { ++awakes; }
};
struct OnlyOne : Registered<OnlyOne, duplicates::DestroyNewcomer>, Counted {
    void awake() override { ++awakes; }
};
struct OnePerObject : Registered<OnePerObject, duplicates::DestroyNewcomerElsewhere> {};
// A rule of the test's own: it sets only the moment of registration and takes everything else from
// DuplicateRule.
struct AtStart : DuplicateRule {
    static constexpr RegisterAt at = RegisterAt::start;
};
struct LateOne : Registered<LateOne, AtStart>, Counted {
    void start() override { ++starts; }
};

struct Module : Subsystem {};
// Derives from Module, so a lookup by Module may be answered with one of these, while OtherModule
// is a sibling that must never answer it.
struct MoreModule : Module {};
struct OtherModule : Subsystem {};

// Compares each component within an absolute 1e-5, because a half turn in floats leaves a tiny
// remainder where exact arithmetic gives 0.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

// Both angle sets turn (1, 0, 0) into (-1, 0, 0). A half turn about y does it alone; in {180, 0,
// 180} the x turn leaves the axis as it is and the z turn flips it.
TEST(Transform, HalfTurnsPointTheRightAxisToWorldMinusX) {
    World w;
    auto& o = w.create("turned");
    for (Vec3 euler : {Vec3{0, 180, 0}, Vec3{180, 0, 180}}) {
        o.transform.setLocalEulerAngles(euler);
        expectNear(o.transform.right(), {-1, 0, 0});
    }
    // Angles replace the earlier ones rather than add to them, so zero must bring the axis back to
    // +x after the half turns.
    o.transform.setLocalEulerAngles({0, 0, 0});
    expectNear(o.transform.right(), {1, 0, 0});
    // A positive quarter turn about z runs counterclockwise, from +x to +y.
    o.transform.setLocalEulerAngles({0, 0, 90});
    expectNear(o.transform.right(), {0, 1, 0});
}

TEST(Transform, ChildrenFollowParentsPositionRotationAndScale) {
    World w;
    auto& parent = w.create("parent");
    auto& child = w.create("child", &parent);
    child.transform.setLocalPosition({1, 0, 0});
    parent.transform.setPosition({5, 2, 0});
    expectNear(child.transform.position(), {6, 2, 0});
    parent.transform.setLocalEulerAngles({0, 180, 0});  // mirrored: the child's offset flips
    // The half turn about y makes the offset (1, 0) into (-1, 0), so x is 5 - 1 = 4.
    expectNear(child.transform.position(), {4, 2, 0});
    parent.transform.setLocalEulerAngles({});
    parent.transform.setLocalScale({2, 2, 1});
    // With the turn cleared, the offset is only scaled: 5 + 2 * 1 = 7. The child's local position
    // is still the (1, 0, 0) set at the beginning.
    expectNear(child.transform.position(), {7, 2, 0});
    child.transform.setPosition({0, 0, 0});
    // Setting a world position has to undo the parent's move and scale: (0 - 5) / 2 = -2.5 and (0
    // - 2) / 2 = -1.
    expectNear(child.transform.localPosition(), {-2.5f, -1, 0});
    // The child's own scale was never set, so its world scale is just the parent's.
    expectNear(child.transform.lossyScale(), {2, 2, 1});
}

TEST(Transform, ReparentingKeepsWorldPosition) {
    World w;
    auto& a = w.create("a");
    auto& b = w.create("b");
    a.transform.setPosition({3, 3, 0});
    b.transform.setPosition({1, 0, 0});
    b.transform.setParent(&a.transform);
    expectNear(b.transform.position(), {1, 0, 0});
    // The parent has no turn or scale, so the new local position is the plain difference: (1 - 3,
    // 0 - 3) = (-2, -3).
    expectNear(b.transform.localPosition(), {-2, -3, 0});
}

TEST(Transform, TheChangeCountMovesWithTheObjectOrAParentAndOnlyThen) {
    test::World w;
    GameObject& parent = w.create("Parent");
    GameObject& child = w.create("Child", &parent);
    // Only equality and growth of these counts are tested, never their values, so a change may
    // raise a count by more than one.
    const auto p0 = parent.transform.changeCount(), c0 = child.transform.changeCount();
    (void)parent.transform.position();  // reading changes nothing
    EXPECT_EQ(parent.transform.changeCount(), p0);
    EXPECT_EQ(child.transform.changeCount(), c0);
    child.transform.setLocalPosition({1, 0, 0});
    // Changes travel down the hierarchy only: moving the child must leave the parent's count
    // alone.
    EXPECT_EQ(parent.transform.changeCount(), p0);
    const auto c1 = child.transform.changeCount();
    EXPECT_GT(c1, c0);
    // Two changes of the parent before anyone looks: the child still sees one.
    parent.transform.setLocalScale({2, 2, 1});
    parent.transform.setLocalEulerAngles({0, 0, 30});
    // The child itself was not touched since c1 was taken, so the rise can only come from its
    // parent. Anything kept per count would go stale without it.
    EXPECT_GT(child.transform.changeCount(), c1);
    EXPECT_GT(parent.transform.changeCount(), p0);
}

// However moves, turns and scalings interleave with reads of the matrix, it
// comes out exactly as for an object set up at once with the final values.
TEST(Transform, TheMatrixMatchesAFreshObjectAfterAnyOrderOfChanges) {
    test::World w;
    // The mirrored, uneven scale together with a 30 degree turn makes the order of turning and
    // scaling matter, so a matrix put together the wrong way round cannot match by luck.
    const Vec3 at{3, -2, 0}, turn{0, 0, 30}, scale{-1, 2, 1};
    enum Step { Read, Move, Turn, Scale };
    // Each order must contain Move, Turn and Scale at least once, or the object would not end with
    // the final values. The reads in between are where a matrix may be kept that the next step has
    // to bring up to date.
    const std::vector<std::vector<Step>> orders = {
        {Read, Move, Turn, Scale}, {Read, Move, Read, Turn, Scale}, {Turn, Read, Move, Read, Scale},
        {Scale, Turn, Move}, {Read, Turn, Read, Scale, Read, Move}, {Move, Read, Move, Turn, Read, Scale, Move},
    };
    GameObject& fresh = w.create("Fresh");
    fresh.transform.setLocalEulerAngles(turn);
    fresh.transform.setLocalScale(scale);
    fresh.transform.setPosition(at);
    // Taken by value, so the expected matrix stays fixed while more objects are created and
    // changed below.
    const Affine want = fresh.transform.localToWorld();
    for (std::size_t n = 0; n < orders.size(); ++n) {
        GameObject& o = w.create("Object");
        for (Step step : orders[n]) {
            if (step == Read) (void)o.transform.localToWorld();
            if (step == Move) {
                o.transform.setPosition({at.x - 1, at.y, 0});  // twice before anyone looks
                o.transform.setPosition(at);
            }
            if (step == Turn) o.transform.setLocalEulerAngles(turn);
            if (step == Scale) o.transform.setLocalScale(scale);
        }
        const Affine& got = o.transform.localToWorld();
        // The comparison is exact, with no tolerance: the result must come from the same
        // arithmetic on the final values, not from adjustments added up on an earlier matrix.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(got.m[i][j], want.m[i][j]) << "order " << n << " at " << i << j;
        EXPECT_EQ(got.t.x, want.t.x) << "order " << n;
        EXPECT_EQ(got.t.y, want.t.y) << "order " << n;
    }
}

// The same for a grandchild carried by its parents: whichever of the three
// moves, turns or scales, and whenever the matrices are read, the
// grandchild's matrix is bit for bit that of a hierarchy set up at once.
TEST(Transform, ACarriedChildsMatrixMatchesAFreshOneAfterAnyOrderOfChanges) {
    test::World w;
    struct Final { Vec3 at, turn, scale; };
    const Final finals[3] = {{{3, -2, 0}, {0, 0, 30}, {-1, 2, 1}},   // root
                             {{0.5f, 1.25f, 0}, {0, 180, 0}, {1, 1, 1}},  // child
                             {{-0.3f, 0.7f, 0}, {0, 0, -15}, {2, 0.5f, 1}}};  // grandchild
    // Builds root, child and grandchild in that order, so index 0 to 2 means the same in the
    // returned array, in finals and in Change::who. All three share a name, as nothing here looks
    // them up by it. The pointers are good only while the world keeps the objects.
    auto chain = [&](const char* name) {
        GameObject& a = w.create(name);
        GameObject& b = w.create(name, &a);
        GameObject& c = w.create(name, &b);
        return std::array<Transform*, 3>{&a.transform, &b.transform, &c.transform};
    };
    const auto fresh = chain("Fresh");
    for (int i = 0; i < 3; ++i) {
        fresh[i]->setLocalEulerAngles(finals[i].turn);
        fresh[i]->setLocalScale(finals[i].scale);
        fresh[i]->setLocalPosition(finals[i].at);
    }
    const Affine want = fresh[2]->localToWorld();
    enum Step { Read, Move, Turn, Scale };
    // Each order has to move, turn and scale all three objects at least once, since anything left
    // out would keep its starting value and differ from the fresh chain.
    struct Change { int who; Step step; };
    // Every order starts from a state read once (all at their starts, turned
    // elsewhere), so that later reads can keep what was made.
    const std::vector<std::vector<Change>> orders = {
        {{0, Turn}, {1, Turn}, {2, Turn}, {0, Scale}, {1, Scale}, {2, Scale}, {0, Move}, {1, Move}, {2, Move}},
        {{2, Turn}, {2, Scale}, {1, Turn}, {1, Scale}, {2, Read}, {0, Turn}, {0, Scale}, {2, Read},
         {0, Move}, {2, Read}, {1, Move}, {2, Read}, {2, Move}},
        {{0, Turn}, {0, Scale}, {2, Turn}, {2, Scale}, {2, Read}, {2, Move}, {2, Read}, {1, Turn},
         {1, Read}, {1, Scale}, {1, Move}, {0, Move}},
        {{1, Turn}, {1, Scale}, {2, Turn}, {2, Scale}, {0, Move}, {2, Read}, {0, Move}, {2, Read},
         {0, Turn}, {0, Scale}, {1, Move}, {2, Move}},
        {{0, Move}, {1, Move}, {2, Move}, {2, Read}, {0, Turn}, {0, Scale}, {1, Turn}, {1, Scale},
         {2, Turn}, {2, Scale}, {0, Move}},
    };
    for (std::size_t n = 0; n < orders.size(); ++n) {
        const auto t = chain("Object");
        // A quarter turn is none of the final turns, so a matrix left over from the read that
        // follows would show up as a mismatch.
        for (int i = 0; i < 3; ++i) t[i]->setLocalEulerAngles({0, 0, 90});
        (void)t[2]->localToWorld();
        for (const Change& c : orders[n]) {
            Transform& at = *t[c.who];
            const Final& f = finals[c.who];
            if (c.step == Read) (void)at.localToWorld();
            if (c.step == Move) {
                at.setLocalPosition({f.at.x + 1, f.at.y, 0});  // twice before anyone looks
                (void)t[2]->localToWorld();
                // The read just before this worked out the grandchild's matrix with x one unit too
                // far, for example 4 instead of 3 for the root. This second move must replace that
                // result, even when the object moved is two levels above.
                at.setLocalPosition(f.at);
            }
            if (c.step == Turn) at.setLocalEulerAngles(f.turn);
            if (c.step == Scale) at.setLocalScale(f.scale);
        }
        const Affine& got = t[2]->localToWorld();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(got.m[i][j], want.m[i][j]) << "order " << n << " at " << i << j;
        EXPECT_EQ(got.t.x, want.t.x) << "order " << n;
        EXPECT_EQ(got.t.y, want.t.y) << "order " << n;
        EXPECT_EQ(got.t.z, want.t.z) << "order " << n;
    }
}

// A module's list of live parts, visited while parts leave and join.
struct Part : Component {
    friend class LiveList<Part>;
    // The hook is stored in the part itself. The test expects a part that was removed and added
    // again to get its old place back.
    LiveList<Part>::Hook liveHook_;
    int id = 0;
};

TEST(LiveList, KeepsFirstJoinOrderAndSurvivesChangesWhileVisited) {
    test::World w;
    GameObject& o = w.create("Parts");
    Part& a = o.addComponent<Part>();
    Part& b = o.addComponent<Part>();
    Part& c = o.addComponent<Part>();
    a.id = 1, b.id = 2, c.id = 3;
    // Declared after the world, so it is destroyed first, while the parts it refers to still
    // exist.
    LiveList<Part> list;
    for (Part* p : {&a, &b, &c}) list.add(*p);
    // Collects the ids through forEach, so the checks below see the order of visiting.
    auto ids = [&] {
        std::vector<int> out;
        list.forEach([&](Part& p) { out.push_back(p.id); });
        return out;
    };
    list.remove(a);
    list.add(a);  // back in its first place, not last
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    // While visiting: the one leaving is not visited, the one joining waits.
    std::vector<int> seen;
    // Visiting 1 takes out 2 before its turn, so 3 comes next. Visiting 3 puts 2 back in its old
    // place, which this round has already passed, so seen is 1, 3 and the next round gives 1, 2,
    // 3.
    list.forEach([&](Part& p) {
        seen.push_back(p.id);
        if (p.id == 1) list.remove(b);
        if (p.id == 3) list.add(b);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.size(), 3u);
}

TEST(Spawning, CopiesHierarchyFlagsAndRepointsInnerReferences) {
    World w;
    auto& outside = w.create("outside");
    auto& tmpl = w.engine.templates.createObject("Arrow");
    tmpl.tag = "Attack";
    auto& tip = w.engine.templates.createObject("Tip", &tmpl);
    tip.setActive(false);
    tip.transform.setLocalPosition({0.5f, 0, 0});
    auto& inner = tmpl.addComponent<Linked>();
    // One reference points inside the template and the other, on the tip, points outside it;
    // copying must treat the two differently.
    inner.partner = &tip;
    inner.counter = 7;
    auto& outer = tip.addComponent<Linked>();
    outer.partner = &outside;

    auto& copy = w.scene().instantiate(tmpl, {10, 1, 0}, {0, 180, 0});
    EXPECT_EQ(copy.tag, "Attack");
    GameObject* copiedTip = copy.findChild("Tip");
    ASSERT_NE(copiedTip, nullptr);
    EXPECT_FALSE(copiedTip->activeSelf());
    EXPECT_TRUE(copy.activeInHierarchy());
    expectNear(copy.transform.position(), {10, 1, 0});
    // The tip's offset of 0.5 is turned round by the half turn about y: 10 - 0.5 = 9.5.
    expectNear(copiedTip->transform.position(), {9.5f, 1, 0});
    auto* copiedInner = copy.getComponent<Linked>();
    EXPECT_EQ(copiedInner->partner.get(), copiedTip) << "references inside the copy point at the copy";
    EXPECT_EQ(copiedInner->counter, 7);
    EXPECT_EQ(copiedTip->getComponent<Linked>()->partner.get(), &outside) << "outside references are kept";
    EXPECT_EQ(inner.partner.get(), &tip) << "the template is untouched";

    tmpl.setActive(false);
    auto& second = w.scene().instantiate(tmpl, {}, {});
    EXPECT_FALSE(second.activeSelf()) << "a switched-off template gives switched-off copies";

    // A tree of many objects, each pointing at the one made before it (the
    // first at the outside object): every inner reference finds its copy.
    auto& big = w.engine.templates.createObject("Big");
    std::vector<GameObject*> parts{&big};
    // Odd parts hang under Big and even ones under the part made just before: Part1 under Big,
    // Part2 under Part1, Part3 under Big. The name and parent are worked out before push_back adds
    // the new part, so parts.back() is still the previous one.
    for (int i = 1; i < 40; ++i) parts.push_back(&w.engine.templates.createObject("Part" + std::to_string(i), i % 2 ? &big : parts.back()));
    // These references cross branches: Part3 points at Part2, which lies under Part1. Copying
    // therefore cannot rely on a partner being a parent or child.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->addComponent<Linked>().partner = i ? parts[i - 1] : &outside;
    auto& bigCopy = w.scene().instantiate(big, {}, {});
    std::vector<GameObject*> copied{&bigCopy};
    bool missing = false;
    // Stops at the first part not found, because the next round may search under copied.back(),
    // which would then be null.
    for (std::size_t i = 1; i < parts.size() && !missing; ++i) {
        // Repeats the odd and even rule used to build the tree, so each copy is looked for under
        // the copy of its own parent.
        GameObject* under = i % 2 ? &bigCopy : copied.back();
        GameObject* c = under->findChild(parts[i]->name);
        missing = c == nullptr;
        copied.push_back(c);
    }
    ASSERT_FALSE(missing);
    for (std::size_t i = 0; i < copied.size(); ++i)
        EXPECT_EQ(copied[i]->getComponent<Linked>()->partner.get(), i ? copied[i - 1] : &outside) << parts[i]->name;
}

TEST(Lookups, FindOnlyActiveObjectsByNameTagAndType) {
    World w;
    auto& hero = w.create("Player");
    hero.tag = "Player";
    auto& hidden = w.create("Ghost");
    hidden.tag = "Enemy";
    // The only Linked in this scene sits on the hidden object, so the lookup by type finds nothing
    // unless inactive objects are included.
    hidden.addComponent<Linked>();
    hidden.setActive(false);
    auto& child = w.create("Feet", &hero);
    EXPECT_EQ(w.scene().find("Player"), &hero);
    EXPECT_EQ(w.scene().find("Player/Feet"), &child);
    EXPECT_EQ(w.scene().find("Ghost"), nullptr);
    EXPECT_EQ(w.scene().findWithTag("Player"), &hero);
    EXPECT_EQ(w.scene().findWithTag("Enemy"), nullptr);
    EXPECT_EQ(w.scene().findObjectOfType<Linked>(), nullptr);
    EXPECT_NE(w.scene().findObjectOfType<Linked>(true), nullptr);
    hidden.setActive(true);
    EXPECT_EQ(w.scene().findAllWithTag("Enemy").size(), 1u);
}

TEST(Lookups, HandlesEmptyWhenTargetOrItsParentIsDestroyed) {
    World w;
    auto& parent = w.create("parent");
    auto& child = w.create("child", &parent);
    Handle<Linked> comp(&child.addComponent<Linked>());
    Handle<GameObject> c(&child);
    w.scene().destroy(parent);
    // The handles are checked only after a step; the test says nothing about their state between
    // destroy and step.
    w.step();
    EXPECT_FALSE(c);
    EXPECT_FALSE(comp);
    EXPECT_EQ(w.scene().objects().size(), 0u);
}

TEST(Registry, EachRuleDecidesWhatASecondInstanceDoes) {
    World w;
    auto& first = w.add<KeepsFirst>("First");
    auto& second = w.add<KeepsFirst>("Second");
    EXPECT_EQ(w.engine.registry.get<KeepsFirst>(), &first);
    EXPECT_EQ(second.awakes, 1) << "the class's own awake still runs";
    // Setting the entry by hand replaces the first instance, even though the rule ignored the
    // second when it was created.
    w.engine.registry.set(&second);
    EXPECT_EQ(w.engine.registry.get<KeepsFirst>(), &second) << "a rule may move the entry";

    auto& only = w.add<OnlyOne>("Only");
    // Held by a handle, not a reference, because the object is expected to be destroyed and must
    // still be asked about afterwards.
    Handle<GameObject> surplus(&w.create("Surplus"));
    surplus->addComponent<OnlyOne>();
    w.step();
    EXPECT_FALSE(surplus) << "the newcomer destroyed its own object";
    EXPECT_EQ(w.engine.registry.get<OnlyOne>(), &only);

    auto& ring = w.create("Ring");
    auto& ringFirst = ring.addComponent<OnePerObject>();
    ring.addComponent<OnePerObject>();
    Handle<GameObject> other(&w.create("Other ring"));
    other->addComponent<OnePerObject>();
    w.step();
    EXPECT_TRUE(ring.alive()) << "a second one on the registered object is left alone";
    EXPECT_FALSE(other);
    EXPECT_EQ(w.engine.registry.get<OnePerObject>(), &ringFirst);

    // Registered at start: nothing at creation.
    auto& late = w.add<LateOne>("Late");
    EXPECT_EQ(w.engine.registry.get<LateOne>(), nullptr);
    // The first step runs start, which is when this rule registers; until then the lookup gives
    // null although the component exists.
    w.step();
    EXPECT_EQ(w.engine.registry.get<LateOne>(), &late);
    EXPECT_EQ(late.starts, 1);
}

TEST(Registry, ADestroyedInstanceCountsAsAbsentAndEnginesDoNotShare) {
    World a, b;
    auto& gone = a.add<OnlyOne>("Gone");
    EXPECT_EQ(b.engine.registry.get<OnlyOne>(), nullptr) << "another engine has its own registry";
    a.scene().destroy(gone.gameObject());
    a.step();
    EXPECT_EQ(a.engine.registry.get<OnlyOne>(), nullptr);
    auto& next = a.add<OnlyOne>("Next");
    // Gives a wrongly ordered destruction time to happen: if the destroyed instance still counted,
    // the new one would be the surplus and take its object with it.
    a.step();
    EXPECT_TRUE(next.gameObject().alive());
    EXPECT_EQ(a.engine.registry.get<OnlyOne>(), &next);
    // Run state too is the engine's: made on first use, kept until the engine goes.
    a.engine.run.get<Counted>().awakes = 7;
    EXPECT_EQ(a.engine.run.get<Counted>().awakes, 7);
    EXPECT_EQ(b.engine.run.get<Counted>().awakes, 0);
}

TEST(Lookups, AModuleIsFoundOnceAddedAndTheFirstOfAKindStays) {
    // The engine keeps each kind's answer: one asked for before it exists
    // must still be found once added, and a later module of that kind (or
    // of another) must not take the place of the first.
    World w;
    // Asking before any module exists must not fix the answer at null, so the same question is put
    // again after one is added.
    EXPECT_EQ(w.engine.subsystem<Module>(), nullptr);
    auto& more = w.engine.addSubsystem<MoreModule>();
    EXPECT_EQ(w.engine.subsystem<Module>(), &more);
    EXPECT_EQ(w.engine.subsystem<OtherModule>(), nullptr);
    w.engine.addSubsystem<Module>();
    auto& other = w.engine.addSubsystem<OtherModule>();
    // The later module is exactly of the type asked for, yet the derived one added first keeps the
    // place.
    EXPECT_EQ(w.engine.subsystem<Module>(), &more);
    EXPECT_EQ(w.engine.subsystem<MoreModule>(), &more);
    EXPECT_EQ(w.engine.subsystem<OtherModule>(), &other);
}

TEST(Lookups, ObjectsKeptAcrossLoadsSurviveAClear) {
    World w;
    auto& kept = w.create("Apple");
    w.scene().keepAcrossLoads(kept);
    w.create("Level object");
    w.scene().clear(true);
    // Has to stop the test on failure, as the next line reads the first element.
    ASSERT_EQ(w.scene().objects().size(), 1u);
    EXPECT_EQ(w.scene().objects()[0]->name, "Apple");
}

// The frame's order and the lifecycle rules every behaviour relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "support/harness.h"

using namespace canopy;
using canopy::test::World;

namespace {

// Writes every handler call into a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    bool has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
    int count(const std::string& s) const { return static_cast<int>(std::count(lines.begin(), lines.end(), s)); }
};

struct Recorder : Behaviour {
    Journal* journal = nullptr;
    std::string id = "r";
    void log(const std::string& what) {
        if (journal) journal->add(id + "." + what);
    }
    void awake() override { log("awake"); }
    void start() override { log("start"); }
    void update() override {
        log("update");
        if (engine().input.keyDown(KeyCode::Space)) log("spaceDown");
    }
    void fixedUpdate() override { log("fixed"); }
    void onDestroy() override { log("destroy"); }
};
CANOPY_REFLECT(Recorder) {}

struct Waiter : Behaviour {
    std::vector<std::uint64_t> resumedAt;
    float wait = 0.5f;
    Routine waitOnce() {
        co_await seconds(wait);
        resumedAt.push_back(engine().time.frameCount);
    }
    Routine everyFrame() {
        for (;;) {
            resumedAt.push_back(engine().time.frameCount);
            co_await nextFrame();
        }
    }
};
CANOPY_REFLECT(Waiter) {}

// Steps the scene must find however they are declared: privately, in a base
// class, or only one of the two.
struct Stepper : Behaviour {
    Journal* journal = nullptr;
    std::string id;
    void note(const char* what) {
        if (journal) journal->add(id + "." + what);
    }
};
struct PrivateSteps : Stepper {
private:
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
};
struct UpdatingBase : Stepper {
    void update() override { note("update"); }
};
struct InheritedUpdate : UpdatingBase {};
struct PhysicsOnly : Stepper {
    void fixedUpdate() override { note("fixed"); }
};
struct NoSteps : Stepper {};
CANOPY_REFLECT(PrivateSteps) {}
CANOPY_REFLECT(InheritedUpdate) {}
CANOPY_REFLECT(PhysicsOnly) {}
CANOPY_REFLECT(NoSteps) {}

}  // namespace

TEST(FrameOrder, EveryDeclaredStepRunsInTheOrderTheBehavioursCameIn) {
    Journal j;
    World w;
    auto tag = [&](Stepper& s, const char* id) {
        s.journal = &j;
        s.id = id;
    };
    tag(w.add<InheritedUpdate>("a"), "inherited");
    tag(w.add<NoSteps>("b"), "none");
    tag(w.add<PhysicsOnly>("c"), "physics");
    tag(w.add<PrivateSteps>("d"), "private");
    auto& late = w.add<Recorder>("e");
    late.journal = &j;
    w.step();
    j.lines.erase(std::remove(j.lines.begin(), j.lines.end(), "r.start"), j.lines.end());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"physics.fixed", "private.fixed", "r.fixed", "inherited.update",
                                                  "private.update", "r.update"}));
}

TEST(FrameOrder, KeyPressedBeforeFrameIsSeenByThatFramesUpdateOnly) {
    Journal j;  // outlives the world, whose objects write to it when destroyed
    World w;
    w.add<Recorder>("a").journal = &j;
    w.step();
    w.press(KeyCode::Space);
    w.step();
    EXPECT_EQ(j.count("r.spaceDown"), 1);
    w.step(2);
    EXPECT_EQ(j.count("r.spaceDown"), 1) << "the press is an edge of one frame";
    EXPECT_TRUE(w.input().key(KeyCode::Space));
}

TEST(FrameOrder, AwakeAtCreationStartBeforeFirstStepsThenPhysicsBeforeUpdate) {
    Journal j;  // outlives the world, whose objects write to it when destroyed
    World w;
    auto& r = w.add<Recorder>("a");
    r.journal = &j;
    // Awake ran inside add, before the journal was set; check it through the flag.
    EXPECT_TRUE(r.awoken());
    EXPECT_FALSE(r.started());
    w.step();
    ASSERT_GE(j.lines.size(), 3u);
    EXPECT_EQ(j.lines[0], "r.start");
    EXPECT_EQ(j.lines[1], "r.fixed");
    EXPECT_EQ(j.lines[2], "r.update");
    w.step();
    EXPECT_EQ(j.count("r.start"), 1);
}

TEST(FrameOrder, PhysicsStepsFollowGameTime) {
    struct Case { float fps; int frames; int expectedSteps; float timeScale; };
    const Case cases[] = {
        {60, 60, 60, 1},    // one step a frame
        {120, 120, 60, 1},  // one step every other frame
        {30, 30, 60, 1},    // two steps a frame
        {60, 60, 0, 0},     // paused: no physics at all
    };
    for (const Case& c : cases) {
        Journal j;
        World w;
        w.add<Recorder>("a").journal = &j;
        w.engine.time.timeScale = c.timeScale;
        w.step(c.frames, 1.0f / c.fps);
        EXPECT_EQ(j.count("r.fixed"), c.expectedSteps) << c.fps << " fps, scale " << c.timeScale;
        EXPECT_EQ(j.count("r.update"), c.frames) << "per-frame steps run even when paused";
    }
}

TEST(FrameOrder, HalfSecondWaitResumesOnFirstFrameAfterHalfASecond) {
    World w;
    auto& waiter = w.add<Waiter>("w");
    w.step();  // frame 1, time 1/60
    waiter.startRoutine(waiter.waitOnce());
    w.step(29);  // up to frame 30: 29/60 s have passed since the start
    EXPECT_TRUE(waiter.resumedAt.empty());
    w.step();  // frame 31: 30/60 s have passed
    ASSERT_EQ(waiter.resumedAt.size(), 1u);
    EXPECT_EQ(waiter.resumedAt[0], 31u);
}

TEST(FrameOrder, WaitsStandStillAtTimeScaleZero) {
    World w;
    auto& waiter = w.add<Waiter>("w");
    waiter.startRoutine(waiter.waitOnce());
    w.engine.time.timeScale = 0;
    w.step(120);
    EXPECT_TRUE(waiter.resumedAt.empty());
    w.engine.time.timeScale = 1;
    w.step(31);
    EXPECT_EQ(waiter.resumedAt.size(), 1u);
}

TEST(FrameOrder, ZeroWaitAndNextFrameResumeInALaterFrame) {
    World w;
    auto& waiter = w.add<Waiter>("w");
    waiter.wait = 0;
    w.step();
    waiter.startRoutine(waiter.waitOnce());
    EXPECT_TRUE(waiter.resumedAt.empty());
    w.step();
    EXPECT_EQ(waiter.resumedAt, std::vector<std::uint64_t>{2});
}

TEST(FrameOrder, FirstStepOfARoutineRunsAtOnceAndTwoRoutinesRunIndependently) {
    World w;
    auto& waiter = w.add<Waiter>("w");
    w.step();
    waiter.startRoutine(waiter.everyFrame());
    EXPECT_EQ(waiter.resumedAt, std::vector<std::uint64_t>{1}) << "first step runs when begun";
    waiter.startRoutine(waiter.waitOnce());
    w.step(30);
    // everyFrame: frames 1..31 (31 entries); waitOnce adds frame 31 once.
    EXPECT_EQ(std::count(waiter.resumedAt.begin(), waiter.resumedAt.end(), 31u), 2);
    EXPECT_EQ(waiter.resumedAt.size(), 32u);
}

TEST(FrameOrder, DestructionTakesEffectAtEndOfFrameAndEndsRoutines) {
    Journal j;  // outlives the world, whose objects write to it when destroyed
    World w;
    auto& obj = w.create("doomed");
    auto& r = obj.addComponent<Recorder>();
    r.journal = &j;
    auto& waiter = obj.addComponent<Waiter>();
    waiter.startRoutine(waiter.everyFrame());
    Handle<GameObject> handle(&obj);
    w.step();
    w.scene().destroy(obj);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_EQ(w.scene().routineCount(), 1u);
    w.step();  // the destroy was asked between frames: it takes effect at the end of this frame
    EXPECT_FALSE(handle);
    EXPECT_EQ(j.count("r.destroy"), 1);
    EXPECT_EQ(w.scene().routineCount(), 0u);
    const auto before = j.lines.size();
    w.step(3);
    EXPECT_EQ(j.lines.size(), before) << "no handler after destruction";
}

namespace {
// Notes when it is freed (after its object left the scene's list).
struct FreedLast : Component {
    Journal* journal = nullptr;
    std::string id;
    ~FreedLast() override {
        if (journal) journal->add(id + ".freed");
    }
};
CANOPY_REFLECT(FreedLast) {}
}  // namespace

TEST(FrameOrder, DestroyedObjectsLeaveTheListsAndTheOthersKeepTheirOrder) {
    // Objects "o0".."o39", each stepping; "o4" and "o9" have a child each.
    // A case destroys some in one frame (in the order given), then the
    // survivors must step in creation order and be listed in it, and the
    // destroyed be freed in creation order (freeing releases bodies, whose
    // order the physics world remembers). A few or many destroyed at once
    // are compacted in different ways.
    constexpr int kObjects = 40;
    std::vector<int> allButOne;
    for (int i = 0; i + 1 < kObjects; ++i) allButOne.push_back(i);
    struct Case {
        const char* what;
        std::vector<int> destroyed;
        bool componentToo;  // also destroy o1's stepper (not its object)
    };
    const std::vector<Case> cases = {
        {"the first", {0}, false},
        {"the last", {kObjects - 1}, false},
        {"neighbours, asked last to first", {7, 6, 5}, false},
        {"a parent, its child goes too", {4}, false},
        {"scattered, with a lone stepper", {10, 2, 9}, true},
        {"all but one", allButOne, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        World w;
        std::vector<GameObject*> objs;
        for (int i = 0; i < kObjects; ++i) {
            GameObject& o = w.create("o" + std::to_string(i));
            auto& r = o.addComponent<Recorder>();
            r.journal = &j;
            r.id = o.name;
            auto& f = o.addComponent<FreedLast>();
            f.journal = &j;
            f.id = o.name;
            if (i == 4 || i == 9) w.create(o.name + "c", &o);
            objs.push_back(&o);
        }
        w.step();
        for (int i : c.destroyed) w.scene().destroy(*objs[i]);
        if (c.componentToo) w.scene().destroy(*objs[1]->getComponent<Recorder>());
        j.lines.clear();
        w.step();
        std::vector<std::string> freed, expectedFreed;
        for (const std::string& l : j.lines)
            if (l.ends_with(".freed")) freed.push_back(l);
        std::vector<int> sorted = c.destroyed;
        std::sort(sorted.begin(), sorted.end());
        for (int i : sorted) expectedFreed.push_back("o" + std::to_string(i) + ".freed");
        EXPECT_EQ(freed, expectedFreed) << "freed in the order they were made";

        // A new object after the destruction goes last.
        w.create("late");
        std::vector<std::string> names, expectedNames, updates, expectedUpdates;
        for (int i = 0; i < kObjects; ++i) {
            if (std::find(sorted.begin(), sorted.end(), i) != sorted.end()) continue;
            const std::string n = "o" + std::to_string(i);
            expectedNames.push_back(n);
            if (i == 4 || i == 9) expectedNames.push_back(n + "c");
            if (!(c.componentToo && i == 1)) expectedUpdates.push_back(n + ".update");
        }
        expectedNames.push_back("late");
        for (const auto& o : w.scene().objects()) names.push_back(o->name);
        EXPECT_EQ(names, expectedNames);
        j.lines.clear();
        w.step();
        for (const std::string& l : j.lines)
            if (l.ends_with(".update")) updates.push_back(l);
        EXPECT_EQ(updates, expectedUpdates);
    }
}

TEST(FrameOrder, DelayedDestroyUsesGameTimeAndIsNeverPostponed) {
    World w;
    auto& obj = w.create("timed");
    Handle<GameObject> h(&obj);
    w.scene().destroy(obj, 0.2f);
    w.step(5);
    w.scene().destroy(obj, 1.0f);
    w.step(6);
    EXPECT_TRUE(h);
    w.step();
    EXPECT_FALSE(h);
}

TEST(FrameOrder, ObjectSpawnedInactiveRunsNoHandlerAtAll) {
    Journal j;  // outlives the world, whose objects write to it when destroyed
    World w;
    auto& tmpl = w.engine.templates.createObject("tmpl");
    tmpl.addComponent<Recorder>().journal = &j;
    tmpl.setActive(false);
    auto& copy = w.scene().instantiate(tmpl, {1, 2, 0}, {});
    w.step(5);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(copy.activeSelf());
    copy.setActive(true);
    w.step();
    EXPECT_EQ(j.lines.front(), "r.awake");
    EXPECT_TRUE(j.has("r.start"));
}

TEST(FrameOrder, DisabledBehaviourNeitherStartsNorSteps) {
    Journal j;  // outlives the world, whose objects write to it when destroyed
    World w;
    auto& r = w.add<Recorder>("a");
    r.journal = &j;
    r.setEnabled(false);
    w.step(3);
    EXPECT_TRUE(j.lines.empty());
    r.setEnabled(true);
    w.step();
    EXPECT_EQ(j.lines.front(), "r.start");
}

TEST(FrameOrder, DelayedCallsByNameFireOnceAfterTheirDelay) {
    struct Caller : Behaviour {
        int calls = 0;
        void Ping() { ++calls; }
    };
    // Registered locally: a test-only class.
    static const detail::Registrar<Caller> reg("TestCaller", [](TypeBuilder<Caller>& t) { t.method("Ping", &Caller::Ping); });
    World w;
    auto& c = w.add<Caller>("c");
    c.invoke("Ping", 0.1f);
    EXPECT_TRUE(c.isInvoking("Ping"));
    w.step(5);
    EXPECT_EQ(c.calls, 0);
    w.step(2);
    EXPECT_EQ(c.calls, 1);
    w.step(10);
    EXPECT_EQ(c.calls, 1);
    c.invoke("Ping", 0.1f);
    c.cancelInvoke("Ping");
    w.step(10);
    EXPECT_EQ(c.calls, 1);
}

TEST(FrameOrder, ObjectsBuiltTogetherAreAllFoundFromTheFirstOnesAwake) {
    struct Finder : Behaviour {
        bool foundLater = false;
        bool foundHidden = true;
        void awake() override {
            foundLater = scene().find("Camera") != nullptr;
            foundHidden = scene().find("Hidden") != nullptr;
        }
    };
    static const detail::Registrar<Finder> reg("TestFinder", [](TypeBuilder<Finder>&) {});
    World w;
    Finder* finder = nullptr;
    {
        Scene::BuildScope scope(w.scene());
        finder = &w.create("Enemy").addComponent<Finder>();
        EXPECT_FALSE(finder->awoken()) << "nothing wakes while the scene is being built";
        w.create("Camera");
        w.create("Hidden").setActive(false);
        // Put under an object made after it: the flags still go from the top down.
        auto& early = w.create("Early");
        auto& later = w.create("Later");
        early.transform.setParent(&later.transform);
    }
    EXPECT_TRUE(finder->awoken());
    EXPECT_TRUE(finder->foundLater) << "an object created after it in the same build";
    EXPECT_FALSE(finder->foundHidden);
    EXPECT_NE(w.scene().find("Later/Early"), nullptr);
}

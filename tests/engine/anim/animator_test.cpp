#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"

namespace canopy {

// Stand-ins for a physics collider and a game behaviour with an entry point.
class TestBoxCollider : public Component {};
class Shooter : public Behaviour {
public:
    void Shoot() { ++shots; }
    void Aim(int a) { aim = a; }
    int shots = 0;
    int aim = 0;
};
class Restarter : public Behaviour {
public:
    void Again() {
        ++calls;
        gameObject().getComponent<Animator>()->play("Loop");
    }
    int calls = 0;
};
// A behaviour whose fields an animator follows.
class FollowedGuard : public Behaviour {
public:
    bool up = false;
    float level = 0;
};
CANOPY_REFLECT(FollowedGuard) { t.field("up", &FollowedGuard::up).field("level", &FollowedGuard::level); }
CANOPY_REFLECT(TestBoxCollider) {}
CANOPY_REFLECT(Restarter) { t.method("Again", &Restarter::Again); }
CANOPY_REFLECT(Shooter) { t.method("Shoot", &Shooter::Shoot).method("Aim", &Shooter::Aim); }

namespace {

// Four frames at 10 fps (0.4 s) for every clip; 60 frames per second below.
constexpr const char* kHero = R"({
  "parameters": {"Walk": {"type": "bool", "default": false}, "VelY": {"type": "float", "default": 0},
                 "Punch": {"type": "trigger"}, "Death": {"type": "trigger"}, "Hurt": {"type": "bool"},
                 "Combo": {"type": "int", "default": 0}},
  "clips": {
    "Idle":  {"frames": ["s#i0", "s#i1", "s#i2", "s#i3"], "fps": 10, "loop": true},
    "Run":   {"frames": ["s#r0", "s#r1", "s#r2", "s#r3"], "fps": 10},
    "Punch": {"frames": ["s#p0", "s#p1", "s#p2", "s#p3"], "fps": 10, "loop": false,
              "events": [{"frame": 0, "deactivate": "Fist/Area"}, {"frame": 2, "activate": "Fist/Area"},
                         {"frame": 3, "deactivate": "Fist/Area"}, {"frame": 1, "collider": "Fist", "enabled": false},
                         {"frame": 2, "call": "Shoot"}, {"frame": 2, "call": "Aim", "argument": 7}]},
    "Death": {"frames": ["s#d0", "s#d1", "s#d2", "s#d3"], "fps": 10, "loop": false}
  },
  "states": {"Idle": {"clip": "Idle"}, "Run": {"clip": "Run"}, "Punch": {"clip": "Punch"},
             "Death": {"clip": "Death"}, "Hurt": {"clip": "Idle", "speed": 2}, "Combo": {"clip": "Run"}},
  "entry": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Run", "when": [{"param": "Walk", "is": true}]},
    {"from": "Run", "to": "Idle", "when": [{"param": "Walk", "is": false}]},
    {"from": "Idle", "to": "Punch", "when": [{"param": "Punch"}]},
    {"from": "Punch", "to": "Combo", "when": [{"param": "Punch"}, {"param": "Combo", "greater": 0}]},
    {"from": "Punch", "to": "Idle", "exitTime": 1.0},
    {"from": "Run", "to": "Hurt", "when": [{"param": "VelY", "less": -0.5}], "exitTime": 0.5},
    {"from": "Any", "to": "Death", "when": [{"param": "Death"}]},
    {"from": "Any", "to": "Hurt", "when": [{"param": "Hurt", "is": true}]}
  ]})";

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        w.engine.addSubsystem<Animation>();
        for (const char* c : {"i", "r", "p", "d"})
            for (int f = 0; f < 4; ++f) {
                auto s = std::make_shared<Sprite>();
                s->frameName = c + std::to_string(f);
                w.engine.assets.put<Sprite>(std::string("s#") + c + std::to_string(f), s);
            }
        controller = w.engine.assets.put<AnimatorController>(
            "anim/hero.anim.json", parseAnimatorController(kHero, "hero.anim.json", w.engine.assets));
        hero = &w.create("Player");
        renderer = &hero->addComponent<SpriteRenderer>();
        shooter = &hero->addComponent<Shooter>();
        GameObject& fist = w.create("Fist", hero);
        collider = &fist.addComponent<TestBoxCollider>();
        area = &w.create("Area", &fist);
        area->setActive(false);
        anim = &hero->addComponent<Animator>();
        anim->setController(controller);
    }
    std::string shown() const { return renderer->sprite() ? renderer->sprite()->frameName : ""; }

    test::World w;
    std::shared_ptr<const AnimatorController> controller;
    GameObject* hero = nullptr;
    GameObject* area = nullptr;
    SpriteRenderer* renderer = nullptr;
    Shooter* shooter = nullptr;
    TestBoxCollider* collider = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheEntryStateAndPlaysItsFrames) {
    EXPECT_EQ(anim->currentState(), "");
    EXPECT_EQ(anim->getFloat("VelY"), 0.0f);
    w.step();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(shown(), "i0");
    w.step(6);  // 0.1 s in the state
    EXPECT_EQ(shown(), "i1");
    w.step(18);  // 0.4 s: the loop comes round
    EXPECT_EQ(shown(), "i0");
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilOneTransitionConsumesIt) {
    w.step();
    anim->setBool("Walk", true);
    anim->setTrigger("Punch");  // Run has no punch: it waits
    w.step(10);
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_TRUE(anim->isTriggerSet("Punch"));
    anim->setBool("Walk", false);
    w.step();
    EXPECT_EQ(anim->currentState(), "Idle");
    w.step();
    EXPECT_EQ(anim->currentState(), "Punch");
    EXPECT_FALSE(anim->isTriggerSet("Punch"));
    // Punch -> Combo also tests the trigger; having been consumed it cannot fire it.
    anim->setInteger("Combo", 1);
    w.step();
    EXPECT_EQ(anim->currentState(), "Punch");
}

TEST_F(AnimatorTest, ClipEventsSwitchChildrenCollidersAndCallEntryPointsAtTheirFrames) {
    w.step();
    area->setActive(true);
    anim->setTrigger("Punch");
    w.step();  // enters Punch: frame 0 switches the area off
    EXPECT_FALSE(area->activeSelf());
    w.step(5);  // 0.083 s
    EXPECT_TRUE(collider->enabled());
    w.step();  // 0.1 s: frame 1
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(area->activeSelf());
    w.step(5);  // 0.183 s
    EXPECT_FALSE(area->activeSelf());
    EXPECT_EQ(shooter->shots, 0);
    w.step();  // 0.2 s: frame 2
    EXPECT_TRUE(area->activeSelf());
    EXPECT_EQ(shown(), "p2");
    EXPECT_EQ(shooter->shots, 1);
    EXPECT_EQ(shooter->aim, 7);
    w.step(3);
    EXPECT_EQ(shooter->shots, 1);  // once per frame reached, not per update
    w.step(3);  // 0.3 s: frame 3
    EXPECT_FALSE(area->activeSelf());
}

TEST_F(AnimatorTest, ExitTimeTransitionsWaitForTheClipAndTheirConditions) {
    w.step();
    anim->setTrigger("Punch");
    w.step();
    ASSERT_EQ(anim->currentState(), "Punch");
    w.step(23);  // 0.383 s of a 0.4 s clip
    EXPECT_EQ(anim->currentState(), "Punch");
    EXPECT_EQ(shown(), "p3");
    w.step();
    EXPECT_EQ(anim->currentState(), "Idle");

    // Run -> Hurt needs VelY below -0.5 and half the clip played.
    anim->setBool("Walk", true);
    anim->setFloat("VelY", -1);
    w.step();
    ASSERT_EQ(anim->currentState(), "Run");
    w.step(11);  // 0.183 s
    EXPECT_EQ(anim->currentState(), "Run");
    w.step();  // 0.2 s = half of Run
    EXPECT_EQ(anim->currentState(), "Hurt");
}

TEST_F(AnimatorTest, AnyTransitionsComeFirstAndReenterOnlyOnATrigger) {
    w.step();
    anim->setBool("Hurt", true);
    w.step();
    EXPECT_EQ(anim->currentState(), "Hurt");
    w.step(12);  // a held bool does not restart the state: its clip runs on (at double speed)
    EXPECT_NEAR(anim->normalizedTime(), 1.0f, 0.01f);
    anim->setTrigger("Death");
    anim->setBool("Walk", true);
    w.step();
    EXPECT_EQ(anim->currentState(), "Death");
    w.step(12);
    anim->setTrigger("Death");  // again: the death state starts over
    w.step();
    EXPECT_EQ(anim->currentState(), "Death");
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
    EXPECT_EQ(shown(), "d0");
}

TEST_F(AnimatorTest, UnknownParametersAndMissingTargetsAreReportedOnce) {
    test::LogCapture log;
    w.step();
    for (int i = 0; i < 3; ++i) {
        anim->setTrigger("Jump");
        anim->setFloat("Walk", 1);  // a bool, not a float
    }
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.contains("\"Jump\""));
    EXPECT_TRUE(log.contains("hero.anim.json"));
    EXPECT_FALSE(anim->getBool("Walk"));
    w.scene().destroy(*area);
    w.scene().destroy(*shooter);
    w.step();
    anim->setTrigger("Punch");
    EXPECT_NO_THROW(w.step(30));
    EXPECT_TRUE(log.contains("Fist/Area"));
    EXPECT_TRUE(log.contains("Shoot"));
}

TEST_F(AnimatorTest, ASwitchedOffObjectStopsAndStartsOverFromTheEntry) {
    w.step();
    anim->setBool("Walk", true);
    w.step(3);
    ASSERT_EQ(anim->currentState(), "Run");
    hero->setActive(false);
    w.step(30);
    EXPECT_EQ(shown(), "r0");
    hero->setActive(true);
    w.step();
    EXPECT_EQ(anim->currentState(), "Run");  // entered Idle, and Walk, kept, moved it on
    EXPECT_TRUE(anim->getBool("Walk"));
}

// The animator remembers which renderer its frames go to; one destroyed or
// added later must be seen (a stale one would be written after it is gone).
TEST_F(AnimatorTest, FramesGoToTheRendererTheObjectHasNow) {
    w.step();
    ASSERT_EQ(shown(), "i0");
    w.scene().destroy(*renderer);
    w.step(6);  // i1 shown to nobody
    renderer = &hero->addComponent<SpriteRenderer>();
    w.step(6);
    EXPECT_EQ(shown(), "i2");
    auto& image = hero->addComponent<UIImage>();
    w.step(6);
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_EQ(image.sprite->frameName, "i3");
    EXPECT_EQ(shown(), "i3");
}

TEST_F(AnimatorTest, SpawnedCopiesStartAfresh) {
    w.step();
    anim->setBool("Walk", true);
    w.step();
    GameObject& copy = w.scene().instantiate(*hero);
    Animator* other = copy.getComponent<Animator>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->controller(), controller);
    EXPECT_FALSE(other->getBool("Walk"));
}

TEST(AnimatorLoopTest, AnEventThatRestartsItsOwnStateEnds) {
    test::World w;
    w.engine.addSubsystem<Animation>();
    w.engine.assets.put<Sprite>("s#a", std::make_shared<Sprite>());
    GameObject& o = w.create("Looper");
    Restarter& r = o.addComponent<Restarter>();
    Animator& a = o.addComponent<Animator>();
    a.setController(parseAnimatorController(R"({"clips": {"L": {"frames": ["s#a"], "events": [{"frame": 0, "call": "Again"}]}},
        "states": {"Loop": {"clip": "L"}}, "entry": "Loop"})", "loop.anim.json", w.engine.assets));
    test::LogCapture log;
    w.step();
    EXPECT_EQ(a.currentState(), "Loop");
    EXPECT_GE(r.calls, 1);
    EXPECT_LE(r.calls, 5);
    EXPECT_TRUE(log.contains("restarting"));
}

TEST(AnimatorFileTest, BrokenFilesNameTheFileAndTheProblem) {
    AssetCache cache;
    cache.put<Sprite>("s#a", std::make_shared<Sprite>());
    const std::string clip = R"("clips": {"A": {"frames": ["s#a"]}})";
    const std::pair<std::string, std::string> cases[] = {
        {"{\"clips\": ", "not valid JSON"},
        {"{" + clip + ", \"states\": {\"S\": {\"clip\": \"B\"}}, \"entry\": \"S\"}", "\"B\""},
        {"{" + clip + ", \"states\": {\"S\": {\"clip\": \"A\"}}, \"entry\": \"T\"}", "\"T\""},
        {"{" + clip + R"(, "states": {"S": {"clip": "A"}}, "entry": "S",
          "transitions": [{"from": "S", "to": "Nowhere"}]})", "\"Nowhere\""},
        {"{" + clip + R"(, "states": {"S": {"clip": "A"}}, "entry": "S",
          "transitions": [{"from": "S", "to": "S", "when": [{"param": "Ghost"}]}]})", "\"Ghost\""},
        {"{\"parameters\": {\"W\": {\"type\": \"bool\"}}, " + clip + R"(, "states": {"S": {"clip": "A"}},
          "entry": "S", "transitions": [{"from": "S", "to": "S", "when": [{"param": "W", "less": 1}]}]})",
         "\"is\""},
        {"{\"parameters\": {\"W\": {\"type\": \"colour\"}}, " + clip + "}", "\"colour\""},
        {"{\"parameters\": {\"W\": {\"type\": \"trigger\", \"follows\": \"hurt\"}}, " + clip + "}", "Class.field"},
        {R"({"clips": {"A": {"frames": ["s#a"], "events": [{"frame": 4, "call": "X"}]}}})", "frame"},
        {R"({"clips": {"A": {"frames": ["sprites/none.json#x"]}}, "states": {"S": {"clip": "A"}}, "entry": "S"})",
         "sprites/none.json"},
    };
    for (const auto& [text, needle] : cases) {
        SCOPED_TRACE(text);
        try {
            parseAnimatorController(text, "anim/broken.anim.json", cache);
            ADD_FAILURE() << "accepted a broken file";
        } catch (const AssetError& e) {
            const std::string m = e.what();
            EXPECT_EQ(m.rfind("anim/broken.anim.json: ", 0), 0u) << m;
            EXPECT_NE(m.find(needle), std::string::npos) << m;
        }
    }
    try {
        cache.get<AnimatorController>("anim/missing.anim.json");
        ADD_FAILURE();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.anim.json"), std::string::npos);
    }
}

// Every animator file the game ships loads (once the sprites can be loaded).
TEST(AnimatorFileTest, ShippedAnimatorFilesLoad) {
    const std::filesystem::path assets = std::filesystem::path(CANOPY_SOURCE_DIR) / "assets";
    if (!std::filesystem::is_directory(assets / "anim")) GTEST_SKIP() << "no animator files in this tree";
    AssetCache cache(assets);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "anim")) {
        if (!entry.path().string().ends_with(".anim.json")) continue;
        ++files;
        const std::string rel = "anim/" + entry.path().filename().string();
        try {
            cache.get<AnimatorController>(rel);
        } catch (const AssetError& e) {
            if (std::string(e.what()).find("this build cannot load sprite") != std::string::npos)
                GTEST_SKIP() << "sprites cannot be loaded in this build";
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
TEST(AnimatorFollowTest, ParametersFollowAFieldAndATriggerFiresWhenItTurnsTrue) {
    test::World w;
    test::LogCapture log;
    w.engine.addSubsystem<Animation>();
    auto sprite = std::make_shared<Sprite>();
    w.engine.assets.put<Sprite>("s#a", sprite);
    const auto controller = parseAnimatorController(R"({
      "parameters": {"Up": {"type": "trigger", "follows": "FollowedGuard.up"}, "Level": {"type": "float", "follows": "FollowedGuard.level"},
                     "Ghost": {"type": "bool", "follows": "Nobody.here"}},
      "clips": {"A": {"frames": ["s#a"], "fps": 10, "loop": false}},
      "states": {"Idle": {"clip": "A"}, "Hit": {"clip": "A"}}, "entry": "Idle",
      "transitions": [{"from": "Idle", "to": "Hit", "when": [{"param": "Up"}]}, {"from": "Hit", "to": "Idle", "exitTime": 1.0}]})",
                                                    "anim/guard.anim.json", w.engine.assets);
    GameObject& o = w.create("Guard");
    auto& guard = o.addComponent<FollowedGuard>();
    auto& anim = o.addComponent<Animator>();
    anim.setController(controller);
    w.step();
    EXPECT_EQ(anim.currentState(), "Idle");
    guard.up = true;
    guard.level = 2.5f;
    w.step();
    EXPECT_EQ(anim.currentState(), "Hit");
    EXPECT_FLOAT_EQ(anim.getFloat("Level"), 2.5f);
    w.step(12);
    EXPECT_EQ(anim.currentState(), "Idle") << "held true, it does not fire again";
    EXPECT_FALSE(anim.isTriggerSet("Up"));
    guard.up = false;
    w.step();
    guard.up = true;
    w.step();
    EXPECT_EQ(anim.currentState(), "Hit") << "turned true again";
    EXPECT_TRUE(log.contains("Nobody.here")) << "a field the object lacks is reported";
}

// The followed field is read from whichever component has it now: one added
// after the animator started, then another put in its place.
TEST(AnimatorFollowTest, AFollowedFieldIsReadFromTheComponentThatHasItNow) {
    test::World w;
    test::LogCapture log;
    w.engine.addSubsystem<Animation>();
    w.engine.assets.put<Sprite>("s#a", std::make_shared<Sprite>());
    const auto controller = parseAnimatorController(R"({
      "parameters": {"Level": {"type": "float", "follows": "FollowedGuard.level"}},
      "clips": {"A": {"frames": ["s#a"], "fps": 10}}, "states": {"Idle": {"clip": "A"}}, "entry": "Idle"})",
                                                    "anim/level.anim.json", w.engine.assets);
    GameObject& o = w.create("Guard");
    auto& anim = o.addComponent<Animator>();
    anim.setController(controller);
    w.step();
    EXPECT_TRUE(log.contains("FollowedGuard.level")) << "not there yet";
    auto& first = o.addComponent<FollowedGuard>();
    first.level = 3;
    w.step();
    EXPECT_FLOAT_EQ(anim.getFloat("Level"), 3.0f);
    w.engine.scene.destroy(first);
    w.step();
    o.addComponent<FollowedGuard>().level = 7;
    w.step();
    EXPECT_FLOAT_EQ(anim.getFloat("Level"), 7.0f);
}

}  // namespace canopy

// Animators at rest (a looping state nothing can leave) read a shared clock
// and put their frame on the sprite only when it is looked at. Each case
// runs twins: one whose file lets it rest, and one whose file has a
// transition that can never fire, so it is stepped every frame as before.
// Whatever happens to them, both must show the same frame at the same time.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite.h"
#include "engine/ui/widgets.h"
#include "support/harness.h"

namespace canopy {

// Changes other objects' animators from a frame event: their speed, and
// every third time their state.
class Kicker : public Behaviour {
public:
    void Kick() {
        ++kicks;
        for (Animator* a : targets) {
            a->setSpeed(kicks % 2 ? 0.5f : 1.0f);
            if (kicks % 3 == 0) a->play("Spin");
        }
    }
    std::vector<Animator*> targets;
    int kicks = 0;
};
CANOPY_REFLECT(Kicker) { t.method("Kick", &Kicker::Kick); }

namespace {

std::string spinner(const char* transitions) {
    return std::string(R"({"parameters": {"Never": {"type": "trigger"}},
      "clips": {"Spin": {"frames": ["c#0", "c#1", "c#2", "c#3", "c#4", "c#5"], "fps": 10},
                "Once": {"frames": ["c#0", "c#1", "c#2"], "fps": 7, "loop": false}},
      "states": {"Spin": {"clip": "Spin"}, "Fast": {"clip": "Spin", "speed": 1.7}, "Once": {"clip": "Once"}},
      "entry": "Spin", "transitions": [)") +
           transitions + "]}";
}

class RestingAnimatorTest : public ::testing::Test {
protected:
    RestingAnimatorTest() {
        w.engine.addSubsystem<Animation>();
        for (int f = 0; f < 6; ++f) {
            auto s = std::make_shared<Sprite>();
            s->frameName = "c" + std::to_string(f);
            s->frame.w = s->frame.h = 8;
            w.engine.assets.put<Sprite>("c#" + std::to_string(f), s);
        }
        big = std::make_shared<Sprite>();
        big->frameName = "big";
        big->frame.w = big->frame.h = 32;
        resting = parseAnimatorController(spinner(""), "spin.anim.json", w.engine.assets);
        stepped = parseAnimatorController(spinner(R"({"from": "Any", "to": "Spin", "when": [{"param": "Never"}]})"),
                                          "spin_stepped.anim.json", w.engine.assets);
    }

    struct Twin {
        GameObject* obj[2];
        SpriteRenderer* renderer[2];
        Animator* anim[2];
        template <class F>
        void both(F&& f) {
            for (int i = 0; i < 2; ++i) f(*obj[i], *anim[i], renderer[i]);
        }
    };
    Twin spawn(const std::string& name) {
        Twin t{};
        for (int i = 0; i < 2; ++i) {
            t.obj[i] = &w.create(name + (i ? " stepped" : " resting"));
            t.renderer[i] = &t.obj[i]->addComponent<SpriteRenderer>();
            t.anim[i] = &t.obj[i]->addComponent<Animator>();
            t.anim[i]->setController(i ? stepped : resting);
        }
        return t;
    }
    static std::string shown(const SpriteRenderer* r) {
        return r && r->sprite() ? r->sprite()->frameName : "-";
    }
    // The same frame, state and time in the state (to the last bit).
    static void expectSame(const Twin& t, const std::string& when) {
        EXPECT_EQ(shown(t.renderer[0]), shown(t.renderer[1])) << when;
        EXPECT_EQ(t.anim[0]->currentState(), t.anim[1]->currentState()) << when;
        EXPECT_EQ(t.anim[0]->currentFrame(), t.anim[1]->currentFrame()) << when;
        EXPECT_EQ(t.anim[0]->normalizedTime(), t.anim[1]->normalizedTime()) << when;
    }
    Animation& animation() { return *w.engine.subsystem<Animation>(); }

    test::World w;
    std::shared_ptr<Sprite> big;
    std::shared_ptr<const AnimatorController> resting, stepped;
};

TEST_F(RestingAnimatorTest, ShowsWhatSteppingShowsThroughEverythingThatCanHappenToIt) {
    const float frameTimes[] = {1.0f / 60, 1.0f / 30, 0.011f, 0.05f, 1.0f / 60};
    std::vector<Twin> twins;
    for (int f = 0; f < 260; ++f) {
        const std::string when = "frame " + std::to_string(f);
        switch (f) {
            case 0:  // spawned together: one clock
                for (int i = 0; i < 3; ++i) twins.push_back(spawn("Coin" + std::to_string(i)));
                break;
            case 17: twins.push_back(spawn("Late")); break;
            case 30:
                for (Twin& t : twins) {
                    EXPECT_TRUE(t.anim[0]->resting()) << t.obj[0]->name;
                    EXPECT_FALSE(t.anim[1]->resting()) << t.obj[1]->name;
                }
                EXPECT_EQ(animation().clocksInUse(), 2u) << "the three spawned together share one";
                break;
            case 40: twins[1].both([](GameObject&, Animator& a, SpriteRenderer*) { a.setSpeed(0.5f); }); break;
            case 55: twins[2].both([](GameObject&, Animator& a, SpriteRenderer*) { a.play("Fast"); }); break;
            case 70: twins[0].both([](GameObject&, Animator& a, SpriteRenderer*) { a.play("Once"); }); break;
            case 90:  // a picture of another size set from elsewhere, now and then, then the frames again
            case 92:
            case 95:
            case 97:
                twins[3].both([this](GameObject&, Animator&, SpriteRenderer* r) { r->setSprite(big); });
                break;
            case 110:
                twins[1].both([](GameObject& o, Animator&, SpriteRenderer*) { o.addComponent<UIImage>(); });
                break;
            case 130: twins[2].both([](GameObject&, Animator& a, SpriteRenderer*) { a.setEnabled(false); }); break;
            case 150: twins[2].both([](GameObject&, Animator& a, SpriteRenderer*) { a.setEnabled(true); }); break;
            case 160: twins[3].both([](GameObject& o, Animator&, SpriteRenderer*) { o.setActive(false); }); break;
            case 175: twins[3].both([](GameObject& o, Animator&, SpriteRenderer*) { o.setActive(true); }); break;
            case 190:
                for (int i = 0; i < 2; ++i) {
                    w.scene().destroy(*twins[0].renderer[i]);
                    twins[0].renderer[i] = nullptr;
                }
                break;
            case 200: twins[1].both([](GameObject&, Animator& a, SpriteRenderer*) { a.setController(nullptr); }); break;
        }
        // Looked at only now and then, and not all at once.
        for (std::size_t i = 0; i < twins.size(); ++i)
            if ((f + static_cast<int>(i) * 3) % 7 == 0 || f % 10 == 0 || (i == 3 && f >= 90 && f < 100)) {
                // The screen picture first: reading the sprite would bring it up to date.
                if (auto* image = twins[i].obj[0]->getComponent<UIImage>()) {
                    const auto* other = twins[i].obj[1]->getComponent<UIImage>();
                    EXPECT_EQ(image->sprite, other->sprite) << when << ": the screen picture added later";
                }
                expectSame(twins[i], when + ", " + twins[i].obj[0]->name);
            }
        w.step(1, frameTimes[f % 5]);
    }
    // A copy of an object at rest shows the frame on show now.
    GameObject& copy = w.scene().instantiate(*twins[2].obj[0], Vec3{}, {});
    EXPECT_EQ(shown(copy.getComponent<SpriteRenderer>()), shown(twins[2].renderer[1]));
}

TEST_F(RestingAnimatorTest, WokenByAnotherAnimatorsEventItIsSteppedInThatFrameOnlyIfItComesLater) {
    // Per side: one at rest listed before the kicker, the kicker (stepped:
    // its clip has an event), one at rest after it.
    const auto kick = parseAnimatorController(R"({"clips": {"K": {"frames": ["c#0", "c#1"], "fps": 10,
        "events": [{"frame": 1, "call": "Kick"}]}}, "states": {"K": {"clip": "K"}}, "entry": "K"})",
                                              "kick.anim.json", w.engine.assets);
    Twin before = spawn("Before");
    Kicker* kicker[2];
    for (int i = 0; i < 2; ++i) {
        GameObject& o = w.create("Kicker");
        kicker[i] = &o.addComponent<Kicker>();
        o.addComponent<Animator>().setController(kick);
    }
    Twin after = spawn("After");
    for (int i = 0; i < 2; ++i) kicker[i]->targets = {before.anim[i], after.anim[i]};
    for (int f = 0; f < 60; ++f) {
        w.step(1, f % 2 ? 0.021f : 1.0f / 60);
        expectSame(before, "before the kicker, frame " + std::to_string(f));
        expectSame(after, "after the kicker, frame " + std::to_string(f));
    }
    for (int i = 0; i < 2; ++i) kicker[i]->targets.clear();
    w.step(2);
    EXPECT_TRUE(before.anim[0]->resting() && after.anim[0]->resting()) << "back at rest after the kicks";
}

}  // namespace
}  // namespace canopy

// A step looks only at bodies that are awake and at what game code moved or
// changed; everything else rests untouched. These tests check that nothing
// is missed by that: the same scene stepped while looking at everything each
// step gives the same motion and the same reports.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_internal.h"

using namespace canopy;
using namespace canopy::test;

namespace {

struct Outcome {
    std::vector<std::string> steps;  // per step: every body's place and turn, bit for bit, and whether awake
    std::vector<std::string> reports;
    int sleepersWoken = 0;  // boxes asleep before the hammer fell that it woke
    int areaStays = 0;
};

// Two rows of crates come to rest on the ground; then, one thing at a time,
// a trigger appears around a sleeping crate, a heavy crate falls onto a
// column off its centre, a sleeping crate is moved by code, shapes change
// through setters, a crate is switched off and on, and a kinematic pusher
// crosses.
Outcome playRestingScene(bool lookAtEverything) {
    World w;
    physics(w).impl().lookAtEverything = lookAtEverything;
    tileGround(w, {0, 0}, {std::string(50, '#'), std::string(50, '#')});
    std::vector<GameObject*> crates;
    std::vector<Recorder*> ears;
    for (int col = 0; col < 20; ++col)
        for (int row = 0; row < 2; ++row) {
            GameObject& c = box(w, "Crate" + std::to_string(col) + "_" + std::to_string(row),
                                {2.0f + 2.2f * static_cast<float>(col), 0.5f + static_cast<float>(row)}, {0.9f, 0.9f});
            ears.push_back(&c.addComponent<Recorder>());
            crates.push_back(&c);
        }
    GameObject& post = w.create("Post");
    post.transform.setPosition({47, 3, 0});
    auto& round = post.addComponent<CircleCollider>();
    round.radius = 0.3f;
    Outcome out;
    auto snapshot = [&] {
        std::ostringstream s;
        for (GameObject* c : crates) {
            const Vec3 p = c->transform.position();
            s << std::bit_cast<std::uint32_t>(p.x) << ',' << std::bit_cast<std::uint32_t>(p.y) << ','
              << std::bit_cast<std::uint32_t>(c->transform.eulerAngles().z) << ','
              << c->getComponent<Rigidbody>()->isAwake() << ' ';
        }
        out.steps.push_back(s.str());
    };
    GameObject* hammer = nullptr;
    GameObject* pusher = nullptr;
    Recorder* area = nullptr;
    std::vector<bool> asleepBefore;
    for (int i = 0; i < 520; ++i) {
        if (i == 200) {
            GameObject& a = box(w, "Area", {8.6f, 0.5f}, {1.0f, 1.0f}, false);
            a.getComponent<BoxCollider>()->setTrigger(true);
            area = &a.addComponent<Recorder>();
        }
        if (i == 240) {
            for (GameObject* c : crates) asleepBefore.push_back(!c->getComponent<Rigidbody>()->isAwake());
            hammer = &box(w, "Hammer", {24.4f, 5}, {1.2f, 1.2f});
            hammer->getComponent<Rigidbody>()->setMass(30);
        }
        if (i == 300) crates[30]->transform.setPosition({36.0f, 2.5f, 0});
        if (i == 330) {
            crates[36]->getComponent<BoxCollider>()->setSize({0.9f, 1.4f});
            crates[37]->getComponent<BoxCollider>()->setOffset({0.3f, 0});
            round.setRadius(0.8f);
        }
        if (i == 360) crates[12]->getComponent<BoxCollider>()->setEnabled(false);
        if (i == 362) crates[12]->getComponent<BoxCollider>()->setEnabled(true);
        if (i == 400) {
            pusher = &box(w, "Pusher", {-1, 0.6f}, {0.8f, 0.8f});
            pusher->getComponent<Rigidbody>()->setKinematic(true);
            pusher->getComponent<Rigidbody>()->setVelocity({4, 0});
        }
        w.step();
        snapshot();
        if (hammer && i < 300)
            for (std::size_t k = 0; k < crates.size(); ++k)
                if (asleepBefore[k] && crates[k]->getComponent<Rigidbody>()->isAwake()) {
                    ++out.sleepersWoken;
                    asleepBefore[k] = false;
                }
    }
    for (std::size_t k = 0; k < ears.size(); ++k)
        for (const std::string& l : ears[k]->log) out.reports.push_back(crates[k]->name + ": " + l);
    for (const std::string& l : area->log) out.reports.push_back("Area: " + l);
    out.areaStays = area->count("trigger-stay " + crates[6]->name);
    return out;
}

}  // namespace

TEST(Resting, LookingOnlyAtWhatChangedMovesAndReportsAsLookingAtEverything) {
    const Outcome some = playRestingScene(false);
    const Outcome all = playRestingScene(true);
    // The scene does what it should show: the hammer wakes the column it
    // falls on (the lower crate through the upper one), and the trigger
    // hears the sleeping crate inside it every step.
    EXPECT_GE(some.sleepersWoken, 2);
    EXPECT_GT(some.areaStays, 250);
    ASSERT_EQ(some.steps.size(), all.steps.size());
    for (std::size_t i = 0; i < some.steps.size(); ++i) ASSERT_EQ(some.steps[i], all.steps[i]) << "step " << i;
    EXPECT_EQ(some.reports, all.reports);
}

TEST(Resting, SettersReachCollidersAtRest) {
    struct Case {
        const char* name;
        bool body;  // on a body asleep on the ground, or a static collider
        bool polygon;
        std::function<void(GameObject&)> change;
        Vec2 nowFound;
    };
    const Case cases[] = {
        {"static box resized", false, false, [](GameObject& o) { o.getComponent<BoxCollider>()->setSize({3, 1}); }, {21.3f, 0.5f}},
        {"static box offset", false, false, [](GameObject& o) { o.getComponent<BoxCollider>()->setOffset({2, 0}); }, {22.3f, 0.5f}},
        {"sleeping box resized", true, false, [](GameObject& o) { o.getComponent<BoxCollider>()->setSize({3, 1}); }, {21.3f, 0.5f}},
        {"sleeping polygon reshaped", true, true,
         [](GameObject& o) { o.getComponent<PolygonCollider>()->setPoints({{-0.5f, -0.5f}, {2.0f, -0.5f}, {-0.5f, 0.5f}}); },
         {21.3f, 0.2f}},
        {"static circle grown", false, true,
         [](GameObject& o) {
             auto* c = o.getComponent<CircleCollider>();
             c->setRadius(1.5f);
         },
         {21.3f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        tileGround(w, {0, 0}, {std::string(40, '#'), std::string(40, '#')});
        GameObject& o = w.create("Crate");
        o.transform.setPosition({20, 0.5f, 0});
        if (c.body) o.addComponent<Rigidbody>();
        if (!c.polygon) o.addComponent<BoxCollider>();
        else if (c.body) o.addComponent<PolygonCollider>();
        else o.addComponent<CircleCollider>();
        w.stepSeconds(3);
        if (c.body) {
            ASSERT_FALSE(o.getComponent<Rigidbody>()->isAwake());
        }
        EXPECT_EQ(physics(w).overlapPoint(c.nowFound, LayerMask::layer(0)), nullptr);
        c.change(o);
        w.step();
        EXPECT_NE(physics(w).overlapPoint(c.nowFound, LayerMask::layer(0)), nullptr);
    }
}

TEST(Resting, ASleepingBodyMovedByCodeGoesThereAndWakes) {
    World w;
    tileGround(w, {0, 0}, {std::string(20, '#'), std::string(20, '#')});
    GameObject& o = box(w, "Crate", {5, 0.5f});
    w.stepSeconds(3);
    auto* rb = o.getComponent<Rigidbody>();
    ASSERT_FALSE(rb->isAwake());
    o.transform.setPosition({12, 4, 0});
    w.step();
    EXPECT_TRUE(rb->isAwake());
    EXPECT_NEAR(rb->position().x, 12, 1e-4f);
    EXPECT_LT(rb->position().y, 4);  // and it falls from there
    EXPECT_EQ(o.transform.position2D(), rb->position());
}

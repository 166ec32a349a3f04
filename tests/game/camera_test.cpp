// The camera's glide, its box and its shake.
#include <gtest/gtest.h>

#include "hero_world.h"

using namespace canopy;
using namespace canopy::game;

namespace {
struct CameraWorld : canopy::test::World {
    GameObject& target = create("Player");
    GameObject& view = create("Main Camera");
    Camera& cam = view.addComponent<Camera>();
    CameraWorld() { target.tag = "Player"; }
};
}  // namespace

TEST(CameraFollow, SmoothingFollowsTheWrittenSteps) {
    // One step of the critically damped glide, worked by hand.
    const float dt = 1.0f / 60, T = 0.5f, w = 2 / T, k = w * dt;
    const float e = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = 0 - 10, temp = (0 + w * change) * dt;
    float v = 0;
    EXPECT_NEAR(smoothDamp(0, 10, v, T, dt), 10 + (change + temp) * e, 1e-5f);
    EXPECT_NEAR(v, (0 - w * temp) * e, 1e-4f);
    // On the target at rest: stays, velocity stays 0.
    v = 0;
    EXPECT_EQ(smoothDamp(3, 3, v, T, dt), 3);
    EXPECT_EQ(v, 0);
    // A time of 0 or less acts as 0.0001 s: all but nothing of the gap closes in one step.
    v = 0;
    EXPECT_NEAR(smoothDamp(0, 10, v, -1, dt), 10, 1e-3f);
}

TEST(CameraFollow, GlidesToTheHeroInsideItsBoxIncludingDepth) {
    CameraWorld w;
    w.cam.smoothTimeX = 0.2f;
    w.cam.smoothTimeY = 0.2f;
    w.view.transform.setPosition({0, 0, -10});
    w.target.transform.setPosition({5, 2, 0});
    w.step(120);
    EXPECT_NEAR(w.view.transform.position().x, 5, 0.01f);
    EXPECT_NEAR(w.view.transform.position().y, 2, 0.01f);
    w.cam.MaxMin = true;
    w.cam.minCameraPos = {0, 0, -5};
    w.cam.maxCameraPos = {3, 10, -1};
    w.step();
    EXPECT_FLOAT_EQ(w.view.transform.position().x, 3);
    EXPECT_FLOAT_EQ(w.view.transform.position().z, -5) << "the depth is clamped too";
}

TEST(CameraShake, ANewShakeReplacesARunningOneOutright) {
    CameraWorld w;
    w.step();  // the first frame shakes by 0 and ends the initial timer
    EXPECT_LT(w.cam.remainingShake(), 0);
    w.cam.ShakeCamera(0.3f, 0.1f);
    w.step(3);
    w.cam.ShakeCamera(0.05f, 0.03f);
    EXPECT_FLOAT_EQ(w.cam.remainingShake(), 0.05f);
    w.step(3);
    EXPECT_GE(w.cam.remainingShake(), 0.0f - 1e-6f);
    w.step(1);
    EXPECT_LT(w.cam.remainingShake(), 0) << "the weak shake ended the strong one after 0.05 s";
}

TEST(CameraShake, OffsetsStayInsideTheAmountPerFrame) {
    CameraWorld w;
    w.target.tag = "Untagged";  // nothing to follow: only the shake moves the view
    w.step();
    w.cam.ShakeCamera(1, 0.1f);
    Vec3 last = w.view.transform.position();
    for (int i = 0; i < 30; ++i) {
        w.step();
        const Vec3 now = w.view.transform.position();
        EXPECT_LE(distance(now.xy(), last.xy()), 0.1f + 1e-5f);
        EXPECT_EQ(now.z, last.z);
        last = now;
    }
}

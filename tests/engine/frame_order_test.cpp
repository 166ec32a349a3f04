#include <gtest/gtest.h>

#include "support/harness.h"

TEST(Placeholder, EngineRunsFrames) {
    canopy::test::World w;
    w.step(3);
    EXPECT_EQ(w.engine.time.frameCount, 3u);
}

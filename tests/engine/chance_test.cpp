#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

using canopy::Random;

TEST(Random, RangesAreHalfOpenAndRepeatableFromTheSeed) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.range(1, 5);
        EXPECT_EQ(v, b.range(1, 5));
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.range(3, 3), 3) << "an empty range gives its start";
    EXPECT_EQ(a.range(-2, -1), -2);
}

TEST(Random, PointsInsideTheUnitCircle) {
    Random r(7);
    for (int i = 0; i < 1000; ++i) EXPECT_LE(r.insideUnitCircle().length(), 1.0f);
}

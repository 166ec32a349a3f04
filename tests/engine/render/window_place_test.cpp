// Where the game's window goes on screens of every size: a window never
// reaches past the screen it opens on.
#include <gtest/gtest.h>

#include "engine/render/window.h"

using canopy::placeWindow;
using canopy::ScreenArea;

TEST(WindowPlace, AWindowLargerThanTheScreenIsShrunkToItKeepingItsShape) {
    struct Case {
        const char* what;
        int w, h;
        ScreenArea free, expected;
    };
    // The size is scaled by the tighter side, then centred in the free area. For the panel case
    // 680/900 is less than 1280/1600, so 1600 becomes 1208 and x is 1920 + (1280 - 1208) / 2 =
    // 1956. No result is smaller than 320 by 180: on the 300 by 150 screen that size is kept, and
    // x and y stay at 0 instead of going negative.
    const Case cases[] = {
        {"fits: centred, its own size", 1280, 720, {0, 0, 1920, 1080}, {320, 180, 1280, 720}},
        {"too wide and too tall", 1280, 720, {0, 0, 800, 450}, {0, 0, 800, 450}},
        {"too tall for a wide screen", 1280, 720, {0, 0, 1600, 360}, {480, 0, 640, 360}},
        {"too wide for a tall screen", 1280, 720, {0, 0, 800, 1280}, {0, 415, 800, 450}},
        {"a second screen to the right, below a panel", 1600, 900, {1920, 40, 1280, 680},
         {1956, 40, 1208, 680}},
        {"under the smallest window: its top left shows", 1280, 720, {0, 0, 300, 150}, {0, 0, 320, 180}},
        {"a remembered size under the smallest", 100, 50, {0, 0, 1280, 720}, {480, 270, 320, 180}},
    };
    for (const Case& c : cases) {
        const ScreenArea got = placeWindow(c.w, c.h, c.free);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

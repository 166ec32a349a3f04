// The jump assists: off, the hero jumps exactly as it always has (the trace
// of a run full of ledges, late and early presses matches the recorded one
// bit for bit); on, a jump just after leaving a ledge and a press just
// before landing count as ground jumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/settings/settings.h"
#include "hero_world.h"

using namespace canopy;
using namespace canopy::game;
using canopy::game::test::HeroWorld;

namespace {

const std::filesystem::path kTraceFile =
    std::filesystem::path(CANOPY_SOURCE_DIR) / "tests/fixtures/traces/hero_jumps.txt";

// A hero world with a raised step from x 2 to x 6, 1.2 high, to walk off.
struct LedgeWorld : HeroWorld {
    LedgeWorld() { addGround(2, 6, 1.2f, "Step"); }
};

// The script: on frame F, press or release a key. It climbs the step, walks
// off its end, presses a few frames after leaving it and just before landing,
// with and without the air jump left.
struct Beat {
    int frame;
    KeyCode key;
    bool down;
};
const Beat kScript[] = {
    {20, KeyCode::Right, true},  {24, KeyCode::Space, true},  {25, KeyCode::Space, false},
    {70, KeyCode::Right, false}, {80, KeyCode::Right, true},  {98, KeyCode::Space, true},
    {99, KeyCode::Space, false}, {131, KeyCode::Space, true}, {132, KeyCode::Space, false}, {134, KeyCode::Space, true}, {135, KeyCode::Space, false},
    {160, KeyCode::Space, true}, {161, KeyCode::Space, false}, {175, KeyCode::Space, true},
    {176, KeyCode::Space, false}, {200, KeyCode::Left, true},  {210, KeyCode::Space, true},
    {211, KeyCode::Space, false}, {222, KeyCode::Space, true}, {223, KeyCode::Space, false},
    {252, KeyCode::Space, true}, {253, KeyCode::Space, false}, {300, KeyCode::Left, false},
};
constexpr int kFrames = 330;

// Plays the script's frames [from, to); `each` runs after every frame.
template <class Each>
void play(LedgeWorld& w, int from, int to, Each each) {
    for (int frame = from; frame < to; ++frame) {
        for (const Beat& b : kScript)
            if (b.frame == frame) b.down ? w.press(b.key) : w.release(b.key);
        w.step();
        each(frame);
    }
}

// One line a frame: position and velocity in exact hex floats, and the jump state.
std::string heroTrace(const Settings& settings) {
    LedgeWorld w;
    Settings::current(w.engine) = settings;
    std::ostringstream out;
    play(w, 0, kFrames, [&](int frame) {
        const Vec2 p = w.hero().transform.position2D(), v = w.body().velocity();
        char line[200];
        std::snprintf(line, sizeof line, "%d %a %a %a %a %d %d %d\n", frame, p.x, p.y, v.x, v.y,
                      w.player().isGrounded(), w.player().doubleJump, w.player().jumping);
        out << line;
    });
    return out.str();
}

// The frame of the script (from `from` on) in which the hero is first airborne, or first grounded.
int firstFrame(LedgeWorld& w, int from, bool grounded) {
    int found = -1;
    for (int frame = from; found < 0 && frame < kFrames; ++frame)
        play(w, frame, frame + 1, [&](int f) { if (w.player().isGrounded() == grounded) found = f; });
    return found;
}

Settings assists(bool coyote, bool buffer) {
    Settings s;
    s.coyoteTime = coyote;
    s.jumpBuffer = buffer;
    return s;
}

TEST(JumpAssists, OffTheHeroFollowsTheRecordedTraceBitForBit) {
    const std::string trace = heroTrace(Settings{});
    if (std::getenv("CANOPY_RECORD_TRACES")) std::ofstream(kTraceFile) << trace;
    std::ifstream in(kTraceFile);
    ASSERT_TRUE(in) << kTraceFile;
    const std::string recorded{std::istreambuf_iterator<char>(in), {}};
    std::istringstream a(recorded), b(trace);
    std::string want, got;
    for (int line = 0; std::getline(a, want); ++line) {
        ASSERT_TRUE(std::getline(b, got)) << "the trace ends early at frame " << line;
        ASSERT_EQ(got, want) << "first difference at frame " << line;
    }
    EXPECT_FALSE(std::getline(b, got)) << "the trace runs on";
}

TEST(JumpAssists, CoyoteTimeAllowsAGroundJumpUpTo100msAfterWalkingOffALedge) {
    // The script walks off the step's end after frame 80, the air jump still armed.
    const struct { int framesAfter; bool groundJump; } cases[] = {{1, true}, {5, true}, {7, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.framesAfter);
        LedgeWorld w;
        Settings::current(w.engine) = assists(true, false);
        play(w, 0, 81, [](int) {});
        const int left = firstFrame(w, 81, false);
        ASSERT_GT(left, 81);
        w.step(c.framesAfter - 1);
        w.tap(KeyCode::Space);
        w.step();
        EXPECT_EQ(w.player().jumping, c.groundJump) << "a ground jump waits for the next frame's force";
        EXPECT_EQ(w.player().doubleJump, c.groundJump) << "a ground jump arms the air jump; the air jump uses it";
    }
}

TEST(JumpAssists, CoyoteTimeNeverTurnsTheAirJumpAfterAGroundJumpIntoAnother) {
    LedgeWorld w;
    Settings::current(w.engine) = assists(true, true);
    w.step(10);
    w.tap(KeyCode::Space);
    w.step();
    ASSERT_TRUE(w.player().jumping);
    while (w.player().isGrounded()) w.step();
    w.step();
    w.tap(KeyCode::Space);
    w.step();
    EXPECT_FALSE(w.player().jumping);
    EXPECT_FALSE(w.player().doubleJump) << "the press was the air jump";
}

TEST(JumpAssists, TheJumpBufferKeepsAPressThatDidNothingFor100msBeforeLanding) {
    // After the script's air jump at frame 98 the hero falls with no jump left
    // and lands on the ground beyond the step.
    int landing = 0;
    {
        LedgeWorld dry;
        play(dry, 0, 100, [](int) {});
        landing = firstFrame(dry, 100, true);
        ASSERT_GT(landing, 110);
    }
    const struct { int framesBefore; bool jumps; } cases[] = {{1, true}, {5, true}, {8, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.framesBefore);
        LedgeWorld w;
        Settings::current(w.engine) = assists(false, true);
        play(w, 0, 100, [](int) {});
        w.step(landing - c.framesBefore - 100);
        w.tap(KeyCode::Space);
        w.step();
        EXPECT_FALSE(w.player().jumping) << "nothing happens in the air";
        w.step(c.framesBefore);
        ASSERT_TRUE(w.player().isGrounded()) << "landed";
        EXPECT_EQ(w.player().jumping, c.jumps) << "the kept press jumps on landing";
        w.step(30);
        EXPECT_EQ(w.player().isGrounded(), !c.jumps);
    }
}

TEST(JumpAssists, OnTheScriptedRunChangesFromTheLatePress) {
    const std::string off = heroTrace(Settings{}), on = heroTrace(assists(true, true));
    size_t line = 0, at = 0;
    while (at < off.size() && off[at] == on[at]) line += off[at++] == '\n';
    EXPECT_EQ(line, 98u) << "the first difference: the press just after walking off the step";
}

}  // namespace

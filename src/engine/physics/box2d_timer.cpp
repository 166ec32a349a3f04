// Box2D times its own work for a profile (b2World::GetProfile) that the
// engine never reads: every island a step solves and every time of impact
// it computes starts and reads a b2Timer, two or more calls to
// gettimeofday each. With a few hundred enemies awake, each its own island
// touching the ground, that was a tenth of a frame.
//
// The library calls its timer through the dynamic linker, so the
// definitions here, linked into each of our programs, take the place of
// the library's: the timer reads zero and costs nothing. Nothing in the
// simulation depends on it (the profile is only ever written), so every
// step comes out the same. Reading Box2D's profile would need this file
// gone.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

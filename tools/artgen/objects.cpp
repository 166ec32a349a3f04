// Level objects: traps, platforms, breakables, the tree door, gate,
// checkpoint and the level end.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

// Spikes risen to `h` pixels out of their base plate.
Image spikes(int h) {
  Image t(16, 16);
  for (int k = 0; k < 4; ++k) {
    if (h > 0) t.triangle(Pt{k * 4, 14}, Pt{k * 4 + 3, 14}, Pt{k * 4 + 1, 14 - h}, k3);
    if (h > 3) t.vline(k * 4 + 2, 14 - h / 2, 14, k2);
  }
  t.rect(0, 14, 16, 2, k1);
  t.hline(0, 15, 14, k2);
  return finish(t);
}

Image crate(bool cracked) {
  Image t(16, 16);
  t.rect(1, 1, 14, 14, b3);
  t.frame(1, 1, 14, 14, b1);
  t.frame(2, 2, 12, 12, b2);
  t.line(3, 3, 12, 12, b1);
  t.line(3, 12, 12, 3, b1);
  t.hline(2, 13, 2, b4);
  if (cracked) {
    t.line(5, 1, 8, 7, b0);
    t.line(8, 7, 6, 14, b0);
  }
  return finish(t);
}

Image block(bool cracked) {
  Image t(16, 16);
  t.rect(1, 1, 14, 14, k2);
  t.frame(1, 1, 14, 14, k1);
  t.hline(2, 13, 2, k3);
  t.vline(2, 2, 13, k3);
  t.rect(5, 5, 6, 6, k1);
  t.rect(6, 6, 4, 4, k2);
  if (cracked) {
    t.line(3, 3, 8, 8, k0);
    t.line(8, 8, 13, 6, k0);
    t.line(8, 8, 7, 13, k0);
  }
  return finish(t);
}

// A tall jungle tree drawn upright, trunk base at (12, 63) of a 24x64 picture.
Image tree() {
  Image t(24, 64);
  t.rect(8, 20, 8, 44, b1);
  t.vline(9, 20, 63, b2);
  t.vline(10, 24, 60, b2);
  t.vline(15, 20, 63, b0);
  for (int y = 26; y < 62; y += 7) t.line(11, y, 13, y + 3, b0);
  t.polygon({{5, 63}, {8, 56}, {8, 63}}, b1);
  t.polygon({{19, 63}, {16, 56}, {16, 63}}, b0);
  blob(t, 12, 12, 11, 10, g2, g1, g3);
  blob(t, 6, 18, 6, 5, g2, g1, g3);
  blob(t, 18, 17, 6, 5, g2, g1, g3);
  t.circle(8, 9, 1.2, r2);
  t.circle(16, 14, 1.2, r2);
  return t;
}

Image flag(int wave, bool lit) {
  Image t(16, 32);
  t.rect(3, 2, 2, 30, b2);
  t.vline(3, 2, 31, b3);
  t.circle(4, 2, 2, lit ? y2 : k2);
  t.rect(1, 29, 8, 3, k1);
  if (lit) {
    for (int x = 5; x < 15; ++x) {
      int off = iround(1.2 * fsin(x * 0.7 + wave * kPi / 2));
      t.vline(x, 4 + off, 11 + off, x < 13 ? r1 : r0);
      t.set(x, 4 + off, r2);
    }
    t.circle(9, 8 + iround(1.2 * fsin(9 * 0.7 + wave * kPi / 2)), 1.5, y2);
  } else {
    t.polygon({{5, 20}, {9, 22}, {5, 28}}, k2);  // furled flag at the foot
  }
  return finish(t);
}

// The flag climbing its pole when the hero passes: furled at the foot
// (step 0) to nearly at the top (step 3), where the waving frames take over.
Image flagRising(int step) {
  Image t(16, 32);
  t.rect(3, 2, 2, 30, b2);
  t.vline(3, 2, 31, b3);
  t.circle(4, 2, 2, step == 3 ? y2 : k2);
  t.rect(1, 29, 8, 3, k1);
  const int top = 20 - step * 5, width = 4 + step * 2;
  for (int x = 5; x < 5 + width; ++x) {
    const int droop = (x - 5) * (3 - step) / 3;
    t.vline(x, top + droop, top + droop + 5 + step / 2, r1);
    t.set(x, top + droop, r2);
  }
  return finish(t);
}

Image totem(int glow) {
  Image t(24, 40);
  const Color stoneDark = rgb(70, 84, 70), stoneMid = rgb(110, 130, 104), stoneLight = rgb(150, 172, 140);
  t.rect(4, 8, 16, 32, stoneMid);
  t.vline(4, 8, 39, stoneLight);
  t.vline(19, 8, 39, stoneDark);
  t.polygon({{2, 8}, {12, 1}, {22, 8}}, stoneLight);
  for (int k = 0; k < 3; ++k) {
    int y = 12 + k * 9;
    t.rect(7, y, 3, 3, ink);
    t.rect(14, y, 3, 3, ink);
    t.hline(8, 15, y + 6, stoneDark);
  }
  Color eye = mix(y1, k4, glow / 3.0);
  for (int k = 0; k < 3; ++k) {
    t.set(8, 13 + k * 9, eye);
    t.set(15, 13 + k * 9, eye);
  }
  if (glow) t.circle(12, 5, 1.5 + glow * 0.5, y2);
  return finish(t);
}

Image gate(int openness) {
  Image t(16, 48);
  int drop = openness * 10;
  for (int x = 2; x < 14; x += 4) {
    t.rect(x, 0, 3, 47 - drop, b2);
    t.vline(x, 0, 46 - drop, b3);
    t.triangle(Pt{x, 47 - drop}, Pt{x + 2, 47 - drop}, Pt{x + 1, 47 - drop + 2}, b2);
  }
  for (int y = 6; y < 47 - drop; y += 14) t.rect(0, y, 16, 3, b1);
  if (openness == 0) {
    t.rect(5, 20, 6, 6, y1);
    t.rect(7, 22, 2, 3, ink);
  }
  return finish(t);
}

// A young palm that flings coconuts when bumped: it bends back by `bend`
// pixels at the crown.
Image palm(int bend, bool loaded) {
  Image t(32, 40);
  for (int y = 39; y >= 14; --y) {
    double k = (39 - y) / 25.0;
    int x = 14 - iround(bend * k * k);
    t.rect(x, y, 4, 1, (y / 3) % 2 ? b2 : b3);
    t.set(x + 3, y, b1);
  }
  const int cx = 16 - bend, cy = 13;
  const Pt tips[6] = {{-13, 2}, {-9, -6}, {-2, -10}, {6, -9}, {12, -4}, {14, 4}};
  for (int k = 0; k < 6; ++k) {
    Pt tip{cx + tips[k].x, cy + tips[k].y + bend / 2};
    t.thickLine(Pt{cx, cy}, tip, 3, k % 2 ? g2 : g1);
    t.line(cx, cy, tip.x, tip.y, g3);
  }
  if (loaded) {
    t.circle(cx - 1.5, cy + 3, 2.5, b1);
    t.circle(cx + 2.5, cy + 3, 2.5, b0);
  }
  return finish(t);
}

}  // namespace

// A round stone of the ruins, rolling: the light stays on its upper left
// while its cracks and moss turn with it, `step` quarters of a turn on.
Image boulder(int step) {
  Image ball(32, 32);
  ball.circle(15.5, 15.5, 14, k1);
  ball.circle(14.5, 14.5, 12.5, k2);
  ball.circle(11, 10, 5.5, k3);
  ball.circle(10, 9, 2, k4);
  Image marks(32, 32);
  marks.line(16, 5, 19, 13, k0);
  marks.line(19, 13, 25, 15, k0);
  marks.line(19, 13, 16, 20, k0);
  marks.line(7, 19, 12, 24, k0);
  marks.circle(22, 23, 2.5, g2);
  marks.circle(24, 21, 1.5, g3);
  ball.blit(rotated(marks, -90.0 * step, 15.5, 15.5), 0, 0);
  // Nothing of the turned marks outside the stone.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) > 14.5 * 14.5) ball.set(x, y, Color{});
  return finish(ball);
}

void makeWorldObjects(Output& out) {
  {
    Sheet& p = out.sheet("palm_thrower");
    std::vector<Image> idle, attack;
    for (int i = 0; i < 2; ++i) idle.push_back(palm(i, true));
    const int bend[4] = {4, 7, -4, 0};
    for (int i = 0; i < 4; ++i) attack.push_back(palm(bend[i], i < 2));
    p.addAnim("idle", idle, 0.5, 0.0);
    p.addAnim("attack", attack, 0.5, 0.0);
    Animator a;
    a.trigger("Attacking");
    a.clip("Idle", p.refs("idle", 2), 2, true);
    a.clip("Attack", p.refs("attack", 4), 5, false);  // the ball leaves 0.8 s after the touch
    a.state("Idle", "Idle");
    a.state("Attack", "Attack");
    a.oneShot({"Idle"}, "Attacking", "Attack", "Idle");
    out.animators["palm_thrower"] = a;
  }

  Sheet& s = out.sheet("objects");
  std::vector<Image> rise, sink;
  const int heights[4] = {2, 5, 8, 11};
  for (int i = 0; i < 4; ++i) rise.push_back(spikes(heights[i]));
  for (int i = 0; i < 4; ++i) sink.push_back(spikes(heights[3 - i]));
  s.add("spikes_down", spikes(0));
  s.add("spikes_up", spikes(12));
  s.addAnim("spikes_rise", rise);
  s.addAnim("spikes_sink", sink);
  {
    Image p(48, 10);
    p.rect(0, 1, 48, 6, b3);
    p.hline(0, 47, 1, b4);
    p.hline(0, 47, 6, b1);
    for (int x = 7; x < 48; x += 8) p.vline(x, 2, 5, b1);
    p.line(20, 2, 23, 6, b0);
    p.rect(2, 7, 3, 3, k2);
    p.rect(43, 7, 3, 3, k2);
    s.add("platform_fall", finish(p), 0.5, 0.5);
  }
  s.add("hidden_wall", groundTile(1, 1));
  s.add("box", crate(false));
  s.add("box_hit", washed(crate(false), r1, 0.5));
  s.add("box_cracked", crate(true));
  s.add("block", block(false));
  s.add("block_hit", washed(block(false), r1, 0.5));
  s.add("block_cracked", block(true));
  {
    std::vector<Image> roll;
    for (int i = 0; i < 4; ++i) roll.push_back(boulder(i));
    s.addAnim("boulder", roll);
    Animator a;
    a.clip("Roll", s.refs("boulder", 4), 8, true);
    a.state("Roll", "Roll");
    out.animators["boulder"] = a;
  }
  {  // the stone plate in the ground that sets a boulder rolling
    Image p(16, 5);
    p.rect(1, 1, 14, 4, k2);
    p.hline(2, 13, 1, k3);
    p.hline(1, 14, 4, k1);
    s.add("stone_plate", finish(p), 0.5, 0.0);
  }
  // The tree door stands across the path and topples to the right.
  Image treeRaw = tree();
  std::vector<Image> fall;
  for (int i = 0; i < 6; ++i) {
    Image frame(72, 64);
    const double angle[6] = {0, 8, 22, 45, 70, 90};
    frame.blit(treeRaw, 0, 0);
    fall.push_back(finish(rotated(frame, angle[i], 12, 62)));
  }
  s.add("tree_door", fall[0], 12.0 / 72.0, 0.02);
  s.addAnim("tree_fall", fall, 12.0 / 72.0, 0.02);
  s.add("gate", gate(0));
  s.add("gate_open", gate(3));
  // A checkpoint stands where the hero restarts, at the hero's middle, 0.98
  // above its feet: the flag (two units tall) hangs that far below it, so
  // its foot is on the ground.
  const double flagFoot = 0.98 / 2.0;
  s.add("checkpoint_off", flag(0, false), 0.25, flagFoot);
  std::vector<Image> cp, end;
  for (int i = 0; i < 4; ++i) cp.push_back(flag(i, true));
  for (int i = 0; i < 4; ++i) end.push_back(totem(i == 3 ? 1 : i));
  s.addAnim("checkpoint_on", cp, 0.25, flagFoot);
  std::vector<Image> raising;
  for (int i = 0; i < 4; ++i) raising.push_back(flagRising(i));
  s.addAnim("checkpoint_raise", raising, 0.25, flagFoot);
  s.addAnim("level_end", end, 0.5, 0.0);

  Animator sp;  // spikes rising and sinking, by triggers or on their own
  sp.trigger("Uping");
  sp.trigger("Downing");
  sp.boolParam("UpAuto");
  sp.boolParam("IdleAuto");
  sp.boolParam("DownAutoT");
  sp.clip("Down", {s.ref("spikes_down")}, 1, true);
  sp.clip("Rise", s.refs("spikes_rise", 4), 12, false);
  sp.clip("Up", {s.ref("spikes_up")}, 1, true);
  sp.clip("Sink", s.refs("spikes_sink", 4), 12, false);
  // The child "Hurt" (tagged "Spikes") is out only while the points are up.
  sp.event("Rise", 3, "activate", "Hurt");
  sp.event("Sink", 0, "deactivate", "Hurt");
  sp.event("Down", 0, "deactivate", "Hurt");
  for (const char* st : {"Down", "Rise", "Up", "Sink"}) sp.state(st, st);
  using A = Animator;
  sp.transition("Down", "Rise", Json::array({A::trig("Uping")}));
  sp.transition("Down", "Rise", Json::array({A::is("UpAuto", true)}), 1.0);
  sp.transition("Rise", "Up", Json(), 1.0);
  sp.transition("Up", "Sink", Json::array({A::trig("Downing")}));
  sp.transition("Up", "Sink", Json::array({A::is("IdleAuto", true), A::is("DownAutoT", true)}), 1.0);
  sp.transition("Sink", "Down", Json(), 1.0);
  out.animators["spikes"] = sp;

  Animator td;
  td.trigger("FallTree");
  td.clip("Stand", {s.ref("tree_door")}, 1, true);
  // Half-way down the trunk stops blocking the path: the door's own collider
  // goes off (the door itself switches nothing).
  td.clip("FallTree", s.refs("tree_fall", 6), 8, false)["events"] =
      Json::array({Json{{"frame", 3}, {"collider", ""}, {"enabled", false}}});
  td.state("Stand", "Stand");
  td.state("FallTree", "FallTree");
  td.transition("Stand", "FallTree", Json::array({A::trig("FallTree")}));
  out.animators["tree_door"] = td;

  Animator cpA;  // furled until the hero passes, then raised and waving
  cpA.trigger("Passed");
  cpA.clip("Down", {s.ref("checkpoint_off")}, 1, true);
  cpA.clip("Raise", s.refs("checkpoint_raise", 4), 12, false);
  cpA.clip("Wave", s.refs("checkpoint_on", 4), 6, true);
  for (const char* st : {"Down", "Raise", "Wave"}) cpA.state(st, st);
  cpA.transition("Down", "Raise", Json::array({A::trig("Passed")}));
  cpA.transition("Raise", "Wave", Json(), 1.0);
  out.animators["checkpoint"] = cpA;
  Animator endA;
  endA.clip("Glow", s.refs("level_end", 4), 4, true);
  endA.state("Glow", "Glow");
  out.animators["level_end"] = endA;
}

}  // namespace artgen

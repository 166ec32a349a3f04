// Snakes, monkeys and the toucan.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

// A snake body along a sine curve, tail at the left, head at the right.
Image snake(double phase, int rear, bool mouthOpen, Color body, Color dark, Color belly) {
  Image img(32, 16);
  for (int x = 2; x <= 22; ++x) {
    double t = (x - 2) / 20.0;
    double r = 1.2 + 2.0 * t;
    double y = 12.0 - (x > 16 ? (x - 16) * rear / 6.0 : 0) + 1.3 * fsin(x * 0.55 + phase) * (1 - t * 0.6);
    img.circle(x + 0.5, y + 1, r, belly);
    img.circle(x + 0.5, y - 0.3, r, ((x / 3) % 2) ? body : dark);
  }
  double hy = 8.5 - rear, hx = 25.5;
  img.ellipse(hx, hy, 4.5, 3.2, body);
  img.ellipse(hx + 1, hy + 1.8, 3.5, 1.2, belly);
  img.set(iround(hx) + 1, iround(hy) - 2, ink);
  img.set(iround(hx), iround(hy) - 2, y2);
  if (mouthOpen) {
    img.triangle(Pt{iround(hx) + 1, iround(hy) + 1}, Pt{31, iround(hy) - 1}, Pt{31, iround(hy) + 3}, clear);
    img.line(iround(hx) + 1, iround(hy) + 1, 30, iround(hy), r0);
    img.line(iround(hx) + 3, iround(hy) + 1, 31, iround(hy) + 2, r2);
  } else {
    img.line(iround(hx) + 4, iround(hy) + 1, iround(hx) + 6, iround(hy) + 2, r2);
  }
  return img;
}

// One walking snake sheet with its animator: walk, strike and hurt.
void snakeSheet(Output& out, const std::string& name, Color body, Color dark, Color belly) {
  Sheet& s = out.sheet(name);
  std::vector<Image> walk, attack, hit;
  for (int i = 0; i < 4; ++i) walk.push_back(finish(snake(i * kPi / 2, 0, false, body, dark, belly)));
  const int rear[4] = {1, 3, 3, 1};
  for (int i = 0; i < 4; ++i) attack.push_back(finish(snake(i * kPi / 2, rear[i], i == 1 || i == 2, body, dark, belly)));
  Image h = finish(snake(0, 2, true, body, dark, belly));
  hit.push_back(washed(h, k4, 0.7));
  hit.push_back(h);
  s.addAnim("walk", walk);
  s.addAnim("attack", attack);
  s.addAnim("hit", hit);
  Animator a;
  a.trigger("Hitted");
  a.trigger("Attack");
  a.clip("Walk", s.refs("walk", 4), 8, true);
  a.clip("Attack", s.refs("attack", 4), 10, false);
  a.clip("Hit", s.refs("hit", 2), 10, false);
  a.state("Walk", "Walk");
  a.state("Attack", "Attack");
  a.state("Hit", "Hit");
  a.oneShot({"Walk", "Attack"}, "Hitted", "Hit", "Walk");
  a.oneShot({"Walk"}, "Attack", "Attack", "Walk");
  out.animators[name] = a;
}

void makeSnakes(Output& out) {
  snakeSheet(out, "snake", g2, g1, y2);
  // The chasing snake of the later levels: rust brown with a pale belly.
  snakeSheet(out, "snake_lvl2", o1, b1, b4);

  // The stationary snake: a banded coral snake rising from its coil.
  Sheet& c = out.sheet("snake_stationary");
  std::vector<Image> idle, rise;
  auto coil = [](int height, double sway, bool open) {
    Image img(24, 32);
    img.ellipse(12, 28, 9, 3.5, r1);
    img.ellipse(12, 27, 7, 2.5, y2);
    img.ellipse(12, 26.5, 5, 1.8, r1);
    for (int y = 27; y >= 27 - height; --y) {
      double t = double(27 - y) / std::max(1, height);
      double x = 12 + sway * fsin(t * kPi) + 2 * t;
      int band = (y / 3) % 3;
      img.circle(x, y, 2.6, band == 0 ? ink : (band == 1 ? r1 : y2));
    }
    double hx = 14 + sway * 0.2, hy = 27 - height - 2;
    img.ellipse(hx + 1, hy, 4, 3, r1);
    img.set(iround(hx) + 2, iround(hy) - 1, ink);
    img.set(iround(hx) + 1, iround(hy) - 1, y2);
    if (open) img.line(iround(hx) + 3, iround(hy) + 1, iround(hx) + 7, iround(hy) + 3, r3);
    return finish(img);
  };
  for (int i = 0; i < 4; ++i) idle.push_back(coil(14, 2 * fsin(i * kPi / 2), i == 2));
  for (int i = 0; i < 4; ++i) rise.push_back(coil(2 + i * 4, 0, false));
  c.addAnim("idle", idle);
  c.addAnim("rise", rise);
  Animator b;
  b.clip("Rise", c.refs("rise", 4), 8, false);
  b.clip("Idle", c.refs("idle", 4), 6, true);
  b.state("Rise", "Rise");
  b.state("Idle", "Idle");
  b.transition("Rise", "Idle", Json(), 1.0);
  out.animators["snake_stationary"] = b;
}

// Monkey, facing right. armUp: 0 down, 1 back, 2 over the head, 3 thrown forward.
Image monkey(int step, int armPose, bool white, bool hurt) {
  Color fur = white ? k4 : b2, furD = white ? k3 : b1, face = white ? r3 : s2;
  Image img(24, 24);
  double bob = (step % 2) ? 1 : 0;
  // Tail curls up behind.
  for (int i = 0; i < 10; ++i) {
    double a = i * 0.45;
    img.circle(6 - 3 * fsin(a * 0.6), 16 - i * 0.9 + bob, 1.1, furD);
  }
  img.circle(4.5, 7 + bob, 1.5, furD);
  int legA = (step == 1) ? 2 : (step == 3 ? -2 : 0);
  img.thickLine(Pt{10, iround(17 + bob)}, Pt{9 - legA, 22}, 2, furD);
  img.thickLine(Pt{13, iround(17 + bob)}, Pt{14 + legA, 22}, 2, fur);
  blob(img, 11.5, 14 + bob, 5, 5, fur, furD, fur);
  img.ellipse(12.5, 15 + bob, 2.6, 3, face);
  double hx = 14, hy = 7 + bob;
  img.circle(hx - 4, hy, 1.8, face);  // ear
  blob(img, hx, hy, 4.5, 4.2, fur, furD, fur);
  img.ellipse(hx + 1.8, hy + 0.8, 3, 2.6, face);
  img.set(iround(hx) + 2, iround(hy) - 1, ink);
  img.set(iround(hx) + 4, iround(hy) - 1, ink);
  img.hline(iround(hx) + 1, iround(hx) + 3, iround(hy) + 2, hurt ? r0 : s0);
  const Pt sh{13, iround(12 + bob)};
  Pt hand = armPose == 0 ? Pt{15, 19} : armPose == 1 ? Pt{7, 9} : armPose == 2 ? Pt{13, 1} : Pt{22, 11};
  limb(img, sh, hand, 10, armPose == 1 ? 1 : -1, 2, fur);
  img.rect(hand.x - 1, hand.y - 1, 2, 2, face);
  return finish(img);
}

void makeMonkeys(Output& out) {
  for (bool white : {false, true}) {
    Sheet& s = out.sheet(white ? "monkey_white" : "monkey");
    std::vector<Image> walk, attack, hit;
    for (int i = 0; i < 4; ++i) walk.push_back(monkey(white ? i % 2 * 0 + (i % 2) : i, 0, white, false));
    const int arms[4] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) attack.push_back(monkey(0, arms[i], white, false));
    Image h = monkey(0, 2, white, true);
    hit.push_back(washed(h, r1, 0.6));
    hit.push_back(h);
    s.addAnim(white ? "idle" : "walk", walk);
    s.addAnim("attack", attack);
    s.addAnim("hit", hit);
    Animator a;
    const std::string base = white ? "Idle" : "Walk";
    a.trigger("Attacking");
    if (!white) a.trigger("Hitted");
    a.clip(base, s.refs(white ? "idle" : "walk", 4), 6, true);
    a.clip("Attack", s.refs("attack", 4), 5, false);  // the throw leaves 0.8 s after the wind-up
    a.clip("Hit", s.refs("hit", 2), 10, false);
    a.state(base, base);
    a.state("Attack", "Attack");
    if (!white) {  // the white monkey sets no hit trigger
      a.state("Hit", "Hit");
      a.oneShot({"Walk", "Attack"}, "Hitted", "Hit", "Walk");
    }
    a.oneShot({base}, "Attacking", "Attack", base);
    out.animators[white ? "monkey_white" : "monkey"] = a;
  }
}

// Toucan in flight, facing right. wing: 0 up .. 3 down.
Image toucan(int wing, bool dive, bool hurt) {
  Image img(24, 24);
  double tilt = dive ? 2 : 0;
  img.triangle(Pt{3, 11}, Pt{8, 10}, Pt{8, 14}, ink);  // tail
  blob(img, 10, 12, 5.5, 4, k0, ink, k1);
  img.ellipse(12.5, 12.5 + tilt * 0.3, 2.6, 3, k4);    // white chest
  img.ellipse(12.5, 14.8, 2, 1, y1);
  img.circle(14, 8.5 + tilt * 0.5, 3.2, k0);             // head
  img.ellipse(14.6, 9 + tilt * 0.5, 1.6, 1.6, y2);        // cheek
  img.set(15, iround(8 + tilt * 0.5), ink);
  // The big beak.
  int by = iround(8 + tilt);
  img.polygon({{16, by - 2}, {23, by - 1 + int(tilt)}, {22, by + 2 + int(tilt)}, {16, by + 2}}, o1);
  img.hline(17, 21, by - 1, o2);
  img.set(22, by + int(tilt), r1);
  img.set(23, by - 1 + int(tilt), r1);
  const int tipY[4] = {2, 7, 13, 18};
  img.polygon({{7, 11}, {13, 11}, {6, tipY[wing]}}, hurt ? r1 : k1);
  img.line(7, 11, 6, tipY[wing], k0);
  return finish(img);
}

void makeToucan(Output& out) {
  Sheet& s = out.sheet("toucan");
  std::vector<Image> fly, attack, hit;
  const int wings[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) fly.push_back(toucan(wings[i], false, false));
  for (int i = 0; i < 2; ++i) attack.push_back(toucan(i ? 0 : 3, true, false));
  Image h = toucan(1, false, true);
  hit.push_back(washed(h, k4, 0.7));
  hit.push_back(h);
  s.addAnim("idle", fly);
  s.addAnim("attack", attack);
  s.addAnim("hit", hit);
  Animator a;
  a.trigger("FlyingAttack");
  a.trigger("FlyingIdle");
  a.trigger("FlyingHit");
  a.clip("FlyingIdle", s.refs("idle", 4), 10, true);
  a.clip("FlyingAttack", s.refs("attack", 2), 8, true);
  a.clip("FlyingHit", s.refs("hit", 2), 10, false);
  a.state("FlyingIdle", "FlyingIdle");
  a.state("FlyingAttack", "FlyingAttack");
  a.state("FlyingHit", "FlyingHit");
  a.oneShot({"FlyingIdle", "FlyingAttack"}, "FlyingHit", "FlyingHit", "FlyingIdle");
  a.transition("FlyingIdle", "FlyingAttack", Json::array({Animator::trig("FlyingAttack")}));
  a.transition("FlyingAttack", "FlyingIdle", Json::array({Animator::trig("FlyingIdle")}));
  out.animators["toucan"] = a;
}

}  // namespace

void makeGroundEnemies(Output& out) {
  makeSnakes(out);
  makeMonkeys(out);
  makeToucan(out);
}

}  // namespace artgen

// The snake boss and the snake head that shoots beside it.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

struct BossPose {
  double headX = 62, headY = 18;  // head centre
  double coil = 0;                // phase of the coils' ripple
  double tailLift = 0;            // 0 on the ground .. 1 raised high
  int mouth = 0;                  // 0 shut, 1 open, 2 wide
  bool glow = false;              // eyes and crown flare
};

Color bodyCol = p1, bodyDark = p0, bodyLight = p2, belly = t2, bellyDark = t1;

void serpentSegment(Image& img, double x, double y, double r, int index) {
  img.circle(x, y + r * 0.35, r, bellyDark);
  img.circle(x, y + r * 0.25, r * 0.95, belly);
  img.circle(x, y - r * 0.15, r * 0.92, (index / 3) % 2 ? bodyCol : bodyDark);
  if (r > 3) img.circle(x - r * 0.3, y - r * 0.5, r * 0.25, bodyLight);
}

// Drawn facing right; the game's boss faces left, so frames are mirrored.
Image boss(const BossPose& p) {
  Image img(96, 64);
  // Tail, from the coil out to the left.
  for (int i = 0; i < 18; ++i) {
    double t = i / 17.0;
    double x = 30 - t * 26, y = 56 - p.tailLift * t * t * 30 + 1.5 * fsin(t * 6 + p.coil);
    serpentSegment(img, x, y, 5.5 - t * 4, i);
  }
  // Coils on the ground.
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < 28; ++i) {
      double a = i / 28.0 * 2 * kPi;
      double x = 46 + (22 - ring * 6) * fcos(a), y = 55 - ring * 6 + (4 - ring) * fsin(a) + fsin(a * 3 + p.coil);
      if (fsin(a) < 0) serpentSegment(img, x, y, 6 - ring, i);
    }
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < 28; ++i) {
      double a = i / 28.0 * 2 * kPi;
      double x = 46 + (22 - ring * 6) * fcos(a), y = 55 - ring * 6 + (4 - ring) * fsin(a) + fsin(a * 3 + p.coil);
      if (fsin(a) >= 0) serpentSegment(img, x, y, 6 - ring, i);
    }
  // Neck: a curve from the coil to the head.
  const double x0 = 50, y0 = 44, cx = 40 + (p.headX - 50) * 0.2, cy = p.headY + 14;
  for (int i = 0; i <= 24; ++i) {
    double t = i / 24.0, u = 1 - t;
    double x = u * u * x0 + 2 * u * t * cx + t * t * (p.headX - 6);
    double y = u * u * y0 + 2 * u * t * cy + t * t * (p.headY + 2);
    double r = 6.5 - t * 1.5;
    img.circle(x, y, r, bodyDark);
    img.circle(x - 0.4, y - 0.3, r * 0.88, (i / 3) % 2 ? bodyCol : bodyDark);
    img.ellipse(x + r * 0.55, y, r * 0.42, r * 0.8, (i % 2) ? belly : bellyDark);
  }
  // Head.
  const int hx = iround(p.headX), hy = iround(p.headY);
  img.ellipse(hx, hy + 1, 11, 7.5, bodyDark);
  img.ellipse(hx - 0.5, hy, 10.5, 6.8, bodyCol);
  img.ellipse(hx - 3, hy - 3, 4, 2, bodyLight);
  if (p.mouth > 0) {
    int open = p.mouth * 3;
    img.polygon({{hx - 1, hy + 2}, {hx + 13, hy + 1 - open / 2}, {hx + 13, hy + 3 + open}}, r0);
    img.polygon({{hx + 1, hy + 4}, {hx + 12, hy + 3 + open}, {hx + 4, hy + 5 + open}}, bodyCol);
    img.line(hx + 8, hy + 1, hx + 8, hy + 3, k4);  // fangs
    img.line(hx + 11, hy + 1, hx + 11, hy + 3, k4);
    img.line(hx + 4, hy + 3, hx + 14, hy + 4 + open / 2, r2);  // tongue
  }
  img.ellipse(hx + 3, hy - 2, 2.2, 1.8, p.glow ? y3 : y1);
  img.rect(hx + 3, hy - 3, 1, 3, ink);
  // Crown of horns.
  for (int k = 0; k < 3; ++k) {
    int bx = hx - 7 + k * 4;
    img.triangle(Pt{bx, hy - 5}, Pt{bx + 3, hy - 5}, Pt{bx - 1, hy - 11 + k}, p.glow ? y2 : y1);
  }
  return finish(img).flippedX();
}

std::vector<Image> bossAnim(int frames, auto poseAt) {
  std::vector<Image> out;
  for (int i = 0; i < frames; ++i) out.push_back(boss(poseAt(i)));
  return out;
}

Image head(int mouth, int pulse) {
  Image img(32, 32);
  img.rect(0, 8, 6, 16, k1);  // the wall socket it pokes out of
  img.rect(0, 8, 2, 16, k0);
  for (int i = 0; i < 6; ++i) serpentSegment(img, 4 + i * 1.8, 18 + 0.5 * fsin(i + pulse), 6, i);
  const int hx = 19, hy = 16;
  img.ellipse(hx, hy + 1, 10, 7, bodyDark);
  img.ellipse(hx - 0.5, hy, 9.5, 6.4, bodyCol);
  img.ellipse(hx - 3, hy - 3, 3.5, 1.8, bodyLight);
  if (mouth) {
    int open = mouth * 2;
    img.polygon({{hx, hy + 2}, {hx + 12, hy}, {hx + 12, hy + 3 + open}}, r0);
    img.line(hx + 6, hy + 1, hx + 6, hy + 3, k4);
    img.line(hx + 9, hy + 1, hx + 9, hy + 3, k4);
  }
  img.ellipse(hx + 3, hy - 2, 2, 1.7, mouth ? y3 : y1);
  img.rect(hx + 3, hy - 3, 1, 3, ink);
  return finish(img);
}

}  // namespace

void makeBoss(Output& out) {
  Sheet& s = out.sheet("boss");
  auto sway = [](int i, int n) { return fsin(2 * kPi * i / n); };
  s.addAnim("idle", bossAnim(4, [&](int i) { return BossPose{62 + 2 * sway(i, 4), 18 + sway(i + 1, 4), i * 1.5}; }));
  s.addAnim("attack1", bossAnim(6, [&](int i) {  // slithers and sways, watching
    return BossPose{60 + 5 * sway(i, 6), 20 + 2 * sway(i + 2, 6), i * 1.0, 0.1, i % 3 == 0 ? 1 : 0};
  }));
  s.addAnim("attack2", bossAnim(6, [&](int i) {  // tail lash
    return BossPose{56, 24, i * 0.8, 0.5 + 0.5 * sway(i, 6), 1};
  }));
  s.addAnim("attack3", bossAnim(6, [&](int i) {  // lunging bites
    const double fx[6] = {58, 54, 70, 82, 76, 62}, fy[6] = {18, 14, 30, 46, 40, 24};
    return BossPose{fx[i], fy[i], 0, 0, i == 2 || i == 3 ? 2 : 0};
  }));
  s.addAnim("attack41", bossAnim(4, [&](int i) {  // rears up to spit
    return BossPose{62 - i * 3.0, 18 - i * 3.0, 0, 0, i == 3 ? 1 : 0, i == 3};
  }));
  s.addAnim("attack4", bossAnim(3, [&](int i) {  // spits
    return BossPose{53.0 + (i == 1 ? 4 : 0), 9, 0, 0, i == 0 ? 1 : 2, true};
  }));
  s.addAnim("attack42", bossAnim(4, [&](int i) {  // settles back down
    return BossPose{53 + i * 3.0, 9 + i * 3.0, 0, 0, 0, false};
  }));
  s.addAnim("attack5", bossAnim(6, [&](int i) {  // coils tighten and the whole body shakes
    return BossPose{62.0 + (i % 2 ? 2 : -2), 20, i * 2.1, 0.2, i % 2, i % 2 == 1};
  }));
  s.addAnim("attack6", bossAnim(6, [&](int i) {  // hisses with crown ablaze, tail raised
    return BossPose{64 + sway(i, 6), 16 + sway(i, 3), i * 1.2, 0.8, 2, true};
  }));

  Animator a;
  for (const char* t : {"Attack1", "Attack2", "Attack3", "Attack4", "Attack41", "Attack42", "Attack5", "Attack6"})
    a.trigger(t);
  a.clip("Idle", s.refs("idle", 4), 6, true);
  a.clip("Attack1", s.refs("attack1", 6), 6, true);
  a.clip("Attack2", s.refs("attack2", 6), 8, true);
  a.clip("Attack3", s.refs("attack3", 6), 8, true);
  a.clip("Attack41", s.refs("attack41", 4), 4, false);
  a.clip("Raised", {s.ref("attack41_3")}, 4, true);
  a.clip("Attack4", s.refs("attack4", 3), 12, false);
  a.clip("Attack42", s.refs("attack42", 4), 4, false);
  a.clip("Attack5", s.refs("attack5", 6), 12, true);
  a.clip("Attack6", s.refs("attack6", 6), 10, true);
  for (const char* st : {"Idle", "Attack1", "Attack2", "Attack3", "Attack41", "Raised", "Attack4", "Attack42",
                         "Attack5", "Attack6"})
    a.state(st, st);
  for (const char* t : {"Attack1", "Attack2", "Attack3", "Attack41", "Attack42", "Attack5", "Attack6"})
    a.transition("Any", t, Json::array({Animator::trig(t)}));
  // Each shot of the firing phase spits from the raised pose and returns to it.
  a.transition("Any", "Attack4", Json::array({Animator::trig("Attack4")}));
  a.transition("Attack41", "Raised", Json(), 1.0);
  a.transition("Attack4", "Raised", Json(), 1.0);
  a.transition("Attack42", "Idle", Json(), 1.0);
  out.animators["boss"] = a;

  Sheet& h = out.sheet("boss_head");
  std::vector<Image> idle, attack;
  for (int i = 0; i < 2; ++i) idle.push_back(head(0, i));
  for (int i = 0; i < 3; ++i) attack.push_back(head(i == 0 ? 1 : 2, i));
  h.addAnim("idle", idle);
  h.addAnim("attack", attack);
  Animator b;
  b.trigger("Attacked");
  b.clip("Idle", h.refs("idle", 2), 3, true);
  b.clip("Attack", h.refs("attack", 3), 10, false);
  b.state("Idle", "Idle");
  b.state("Attack", "Attack");
  b.oneShot({"Idle"}, "Attacked", "Attack", "Idle");
  out.animators["boss_head"] = b;
}

}  // namespace artgen

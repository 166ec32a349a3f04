// Projectiles, short effects and pickups.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

void singleClip(Output& out, const std::string& name, const Sheet& s, const std::string& anim, int n, double fps,
                bool loop) {
  Animator a;
  std::string clip;  // "boss_shot" -> "BossShot"
  bool upper = true;
  for (char c : anim) {
    if (c == '_') { upper = true; continue; }
    clip += upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    upper = false;
  }
  a.clip(clip, s.refs(anim, n), fps, loop);
  a.state(clip, clip);
  out.animators[name] = a;
}

Image arrow() {
  Image img(16, 5);
  img.hline(2, 12, 2, b3);
  img.triangle(Pt{12, 0}, Pt{15, 2}, Pt{12, 4}, k3);
  img.line(0, 0, 3, 2, k4);
  img.line(0, 4, 3, 2, k4);
  img.set(1, 1, r2);
  img.set(1, 3, r2);
  return img;  // no outline: arrows stay thin
}

Image banana(int turn) {
  Image raw(12, 12);
  for (int i = -4; i <= 4; ++i) raw.circle(6 + i, 5 + i * i / 6.0, 1.6 - std::abs(i) * 0.15, y2);
  raw.set(1, 7, b1);
  raw.set(10, 7, b0);
  return finish(rotated(raw, turn * 90.0, 6, 6));
}

Image coconut(int turn) {
  Image img(10, 10);
  blob(img, 5, 5, 4, 4, b1, b0, b2);
  const Pt eyes[4] = {{4, 3}, {6, 4}, {5, 6}, {3, 5}};
  img.set(eyes[turn % 4].x, eyes[turn % 4].y, ink);
  img.set(eyes[(turn + 1) % 4].x, eyes[(turn + 1) % 4].y, ink);
  return finish(img);
}

// A glob of magic with a trailing tail toward -x (flies toward +x).
Image glob(int i, int w, int h, Color core, Color mid, Color outer) {
  Image img(w, h);
  double cx = w - h / 2.0 - 1, cy = h / 2.0;
  for (int k = 0; k < 4; ++k) {
    double tx = cx - 3 - k * 2.5, ty = cy + fsin(i * 2.0 + k) * 1.2;
    img.circle(tx, ty, h / 2.0 - 1 - k * 0.8, outer);
  }
  img.circle(cx, cy, h / 2.0 - 0.5, outer);
  img.circle(cx, cy, h / 2.0 - 1.8, mid);
  img.circle(cx + 0.5, cy - 0.5, h / 4.0, core);
  return img;
}

Image splat(int i, Color c, Color d, int count, uint64_t seed, int size) {
  Image img(size, size);
  Rng rng(seed);
  double t = i / 5.0;
  for (int k = 0; k < count; ++k) {
    double a = rng.unit() * 2 * kPi, sp = 3 + rng.unit() * (size / 2.0 - 4);
    double x = size / 2.0 + fcos(a) * sp * t, y = size / 2.0 + fsin(a) * sp * t + 6 * t * t;
    double r = (1.8 + rng.unit()) * (1 - t * 0.6);
    img.circle(x, y, r, k % 3 ? c : d);
  }
  if (i < 2) img.circle(size / 2.0, size / 2.0, 4 - i * 2, c);
  return img;
}

Image star(int size, double r, Color c, Color core) {
  Image img(size, size);
  int m = size / 2;
  int rr = iround(r);
  img.hline(m - rr, m + rr, m, c);
  img.vline(m, m - rr, m + rr, c);
  if (rr > 2) {
    img.line(m - rr / 2, m - rr / 2, m + rr / 2, m + rr / 2, c);
    img.line(m - rr / 2, m + rr / 2, m + rr / 2, m - rr / 2, c);
  }
  img.set(m, m, core);
  return img;
}

void makeProjectiles(Output& out) {
  Sheet& s = out.sheet("projectiles");
  s.add("arrow", arrow());
  std::vector<Image> thr, ball, ghost, bossShot, headShot;
  for (int i = 0; i < 4; ++i) thr.push_back(banana(i));
  for (int i = 0; i < 4; ++i) ball.push_back(coconut(i));
  for (int i = 0; i < 3; ++i) ghost.push_back(finish(glob(i, 14, 10, k4, u3, u2)));
  // The boss's shot flies toward -x, so it is drawn mirrored.
  for (int i = 0; i < 3; ++i) bossShot.push_back(finish(glob(i, 18, 12, y3, p3, p1)).flippedX());
  for (int i = 0; i < 3; ++i) headShot.push_back(finish(glob(i, 14, 10, y3, g4, g2)));
  s.addAnim("monkey_throw", thr);
  s.addAnim("ball", ball);
  s.addAnim("ghost_shot", ghost);
  s.addAnim("boss_shot", bossShot);
  s.addAnim("head_shot", headShot);
  singleClip(out, "monkey_throw", s, "monkey_throw", 4, 12, true);
  singleClip(out, "ball", s, "ball", 4, 8, true);
  singleClip(out, "ghost_shot", s, "ghost_shot", 3, 10, true);
  singleClip(out, "boss_shot", s, "boss_shot", 3, 10, true);
  singleClip(out, "head_shot", s, "head_shot", 3, 10, true);
}

void makeEffects(Output& out) {
  Sheet& s = out.sheet("effects");
  std::vector<Image> blood, impact, debris, sparkle, respawn;
  for (int i = 0; i < 6; ++i) {
    Image b = finish(splat(i, r1, r0, 14, 11, 32));
    b.replace(ink, r0);
    if (i >= 4) b.fade(1.0 - (i - 3) * 0.3);
    blood.push_back(b);
  }
  for (int i = 0; i < 4; ++i) {
    Image im(16, 16);
    const double r[4] = {3, 6, 7, 5};
    im.blit(star(16, r[i], i < 2 ? y3 : y2, k4), 0, 0);
    if (i == 1) im.circle(8, 8, 2.5, k4);
    if (i == 3) im.fade(0.5);
    impact.push_back(im);
  }
  for (int i = 0; i < 5; ++i) {
    Image d(32, 32);
    Rng rng(77);
    double t = i / 4.0;
    for (int k = 0; k < 7; ++k) {
      double vx = (rng.unit() - 0.5) * 26, vy = -6 - rng.unit() * 10;
      int x = iround(16 + vx * t), y = iround(18 + vy * t + 16 * t * t);
      int w = rng.range(2, 4), h = rng.range(2, 3);
      d.rect(x, y, w, h, k % 2 ? b2 : b3);
      d.set(x, y, b4);
    }
    Image f = finish(d);
    if (i == 4) f.fade(0.5);
    debris.push_back(f);
  }
  for (int i = 0; i < 4; ++i) {
    const double r[4] = {1, 3, 5, 2};
    sparkle.push_back(star(12, r[i], i == 2 ? y3 : y2, k4));
  }
  // The glow the hero comes back in: one copy is spawned at the hero on every
  // frame of its first second and lives two seconds, so each copy is faint and
  // the copies add up to the column, which thins and fades as they play out.
  for (int i = 0; i < 6; ++i) {
    Image r(24, 32);
    double t = i / 5.0;
    int top = iround(30 - 28 * std::min(1.0, t * 1.6));
    for (int y = top; y <= 30; ++y) {
      double w = 3 + 4 * (1 - t) * (30 - y) / 30.0;
      r.hline(iround(12 - w), iround(12 + w), y, mix(t2, t3, double(y - top) / 30));
    }
    r.ellipse(12, 30, 10 - i, 2, t3);
    for (int k = 0; k < 4; ++k) r.set(5 + k * 5, iround(28 - t * 24 - k * 3) + (k % 2) * 4, k4);
    r.fade(0.045 * (6 - i) * (6 - i) / 36.0);
    respawn.push_back(r);
  }
  s.addAnim("blood", blood);
  s.addAnim("impact", impact);
  s.addAnim("debris", debris);
  s.addAnim("sparkle", sparkle);
  s.addAnim("respawn", respawn);
  // The stomp zone over an enemy's head: two small chevrons bobbing down,
  // and the impact burst when the hero lands in it.
  std::vector<Image> stompIdle;
  for (int i = 0; i < 2; ++i) {
    Image c(12, 10);
    for (int k = 0; k < 2; ++k) {
      const int top = 1 + k * 4 + i;
      c.line(2, top, 6, top + 3, y2);
      c.line(10, top, 6, top + 3, y2);
    }
    Image f = finish(c);
    f.fade(0.75);
    stompIdle.push_back(f);
  }
  s.addAnim("stomp_idle", stompIdle);
  {
    Animator a;
    a.trigger("Attacked");
    a.clip("Idle", s.refs("stomp_idle", 2), 3, true);
    a.clip("Stomp", s.refs("impact", 4), 16, false);
    a.state("Idle", "Idle");
    a.state("Stomp", "Stomp");
    a.oneShot({"Idle"}, "Attacked", "Stomp", "Idle");
    out.animators["stomp"] = a;
  }
  singleClip(out, "blood", s, "blood", 6, 12, false);
  singleClip(out, "impact", s, "impact", 4, 16, false);
  singleClip(out, "debris", s, "debris", 5, 10, false);
  singleClip(out, "sparkle", s, "sparkle", 4, 12, true);
  singleClip(out, "respawn", s, "respawn", 6, 3, false);  // six frames fill the copy's two seconds
}

Image coin(int i) {
  Image img(12, 12);
  const double w[6] = {4.5, 3.5, 1.5, 0.6, 1.5, 3.5};
  double rx = w[i];
  img.ellipse(6, 6, rx + 0.4, 5, y0);
  img.ellipse(6 - rx * 0.12, 6, rx * 0.85, 4.3, y1);
  if (rx > 2) {
    img.vline(6, 4, 8, y0);
    img.set(5, 3, y3);
    img.set(4, 4, y2);
  }
  return finish(img);
}

Image potion(Color liquid, Color light, bool axe) {
  Image img(12, 14);
  img.rect(5, 1, 3, 2, b2);  // cork
  img.rect(5, 3, 3, 2, u3);
  img.circle(6.5, 9, 4.5, u3);
  img.circle(6.5, 9.5, 3.8, liquid);
  img.rect(3, 8, 7, 1, light);
  img.set(4, 7, k4);
  img.set(5, 6, k4);
  if (axe) {
    img.vline(7, 8, 12, b1);
    img.rect(7, 8, 3, 2, k3);
  }
  return finish(img);
}

Image axeIcon(double lift, bool glow) {
  Image img(14, 16);
  int dy = iround(lift);
  img.thickLine(Pt{4, 14 + dy}, Pt{8, 3 + dy}, 2, b2);
  img.polygon({{7, 2 + dy}, {12, 1 + dy}, {13, 6 + dy}, {9, 7 + dy}}, k3);
  img.line(12, 1 + dy, 13, 6 + dy, k4);
  img.set(9, 3 + dy, k2);
  img = finish(img);
  if (glow) {  // a glint that says "pick me up"
    img.set(1, 2 + dy, y3);
    img.set(12, 10 + dy, y2);
    img.set(2, 9, k4);
  }
  return img;
}

// The gate key: a brass key lying on its side, its bow a ring on the left and
// two teeth hanging from the far end of the shaft, so it never reads as the axe.
Image gateKeyIcon(double lift, bool glow) {
  Image img(16, 16);
  int dy = iround(lift);
  img.circle(4, 10 + dy, 3.2, y0);
  img.circle(4, 10 + dy, 2.4, y1);
  img.circle(4, 10 + dy, 1.2, b0);  // the hole of the bow
  img.rect(7, 9 + dy, 8, 2, y1);
  img.hline(7, 14, 9 + dy, y2);
  img.rect(11, 11 + dy, 1, 2, y0);
  img.rect(13, 11 + dy, 2, 3, y0);
  img.set(3, 8 + dy, y3);
  img = finish(img);
  if (glow) {  // the same glint as the axe's, so both read as "pick me up"
    img.set(1, 5 + dy, y3);
    img.set(14, 6 + dy, y2);
  }
  return img;
}

// A key lying on the ground: it bobs while it waits and lifts and fades when
// picked up ("AxeAnim" is the pick-up trigger every key drop shares).
void addKeyDrop(Output& out, Sheet& s, const std::string& name, Image (*icon)(double lift, bool glow)) {
  std::vector<Image> idle, picked;
  for (int i = 0; i < 4; ++i) idle.push_back(icon(fsin(i * kPi / 2) * 1.2, true));
  for (int i = 0; i < 4; ++i) {
    Image k = icon(-i * 2.5, true);
    k.fade(1.0 - i * 0.22);
    picked.push_back(k);
  }
  s.addAnim(name, idle);
  s.addAnim(name + "_pick", picked);
  Animator a;
  a.trigger("AxeAnim");
  a.clip("Idle", s.refs(name, 4), 6, true);
  a.clip("Picked", s.refs(name + "_pick", 4), 10, false);
  a.state("Idle", "Idle");
  a.state("Picked", "Picked");
  a.transition("Idle", "Picked", Json::array({Animator::trig("AxeAnim")}));
  out.animators[name + "_drop"] = a;
}

void makePickups(Output& out) {
  Sheet& s = out.sheet("pickups");
  std::vector<Image> coins, gems;
  for (int i = 0; i < 6; ++i) coins.push_back(coin(i));
  for (int i = 0; i < 4; ++i) {
    Image g(12, 12);
    g.polygon({{6, 1}, {10, 5}, {6, 10}, {2, 5}}, g2);
    g.polygon({{6, 2}, {8, 5}, {6, 6}, {4, 5}}, g4);
    g.line(2, 5, 6, 10, g1);
    if (i == 1) g.set(4, 3, k4);
    if (i == 2) g.blit(star(12, 2, k4, k4), 2, -3);
    gems.push_back(finish(g));
  }
  s.addAnim("coin", coins);
  s.addAnim("collectable", gems);
  s.add("potion_life", potion(r1, r2, false));
  s.add("potion_mana", potion(u1, u2, false));
  s.add("potion_axe", potion(g2, g3, true));
  addKeyDrop(out, s, "key", axeIcon);  // the axe, the first key a player finds
  addKeyDrop(out, s, "gate_key", gateKeyIcon);
  singleClip(out, "coin", s, "coin", 6, 10, true);
  singleClip(out, "collectable", s, "collectable", 4, 6, true);
}

}  // namespace

Image makeAxeIcon() { return axeIcon(0, false); }
Image makeCoinIcon() { return coin(0); }

void makeProjectilesAndEffects(Output& out) {
  makeProjectiles(out);
  makeEffects(out);
}

void makePickupsAndObjects(Output& out) {
  makePickups(out);
  makeWorldObjects(out);
}

}  // namespace artgen

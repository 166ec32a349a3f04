// Pirate, skeleton, armadillo, porcupine, ghost, dragon and capybara.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

BipedPose walkPose(int i, int frames) {
  double a = 2 * kPi * i / frames;
  BipedPose p;
  p.dy = (i % 2) ? -1 : 0;
  auto foot = [](double ph) {
    double lift = fcos(ph) > 0 ? 2.5 * fcos(ph) : 0;
    return Pt{iround(15 + 4.5 * fsin(ph)), iround(30 - lift)};
  };
  p.footF = foot(a);
  p.footB = foot(a + kPi);
  p.handF = Pt{iround(16 - 3 * fsin(a)), 21 + p.dy};
  p.handB = Pt{iround(14 + 3 * fsin(a)), 20 + p.dy};
  return p;
}

// Swing of a held weapon: 0 raised back, 1 overhead, 2 struck forward, 3 low.
BipedPose swingPose(int i) {
  BipedPose p;
  p.footB = Pt{11, 30};
  p.footF = Pt{20, 30};
  const Pt hands[4] = {{11, 9}, {17, 7}, {24, 17}, {21, 21}};
  p.handF = hands[i];
  p.lean = i >= 2 ? 1 : -1;
  return p;
}

void blade(Image& img, Pt hand, int i, Color metal, Color edge, int len) {
  const Pt dirs[4] = {{-2, -3}, {2, -3}, {3, 0}, {3, 2}};
  Pt d = dirs[i % 4];
  Pt tip{hand.x + d.x * len / 3, hand.y + d.y * len / 3};
  img.thickLine(hand, tip, 2, metal);
  img.line(hand.x, hand.y, tip.x, tip.y, edge);
  img.rect(hand.x - 1, hand.y - 1, 3, 3, y1);
}

Image pirate(const BipedPose& p, int swing) {
  const BipedLook look{s1, s0, k4, r1, u1, u0, ink};
  Image img(32, 32);
  Pt h = drawBipedBody(img, look, p);
  for (int y = 15 + p.dy; y <= 21 + p.dy; y += 2) img.hline(11, 19, y, r1);  // striped shirt
  img.hline(11, 19, 21 + p.dy, b0);
  img.circle(h.x + 0.5, h.y + 0.5, 4.8, s1);
  img.ellipse(h.x + 1.5, h.y + 4, 4, 2.6, b1);  // beard
  img.set(h.x + 2, h.y, ink);
  img.rect(h.x - 1, h.y - 1, 2, 1, ink);  // eye patch strap
  img.polygon({{h.x - 7, h.y - 2}, {h.x + 7, h.y - 2}, {h.x + 3, h.y - 7}, {h.x - 3, h.y - 7}}, ink);  // hat
  img.hline(h.x - 6, h.x + 6, h.y - 2, k1);
  img.rect(h.x - 1, h.y - 5, 2, 2, k4);
  drawBipedFrontArm(img, look, p);
  if (swing >= 0) blade(img, p.handF, swing, k3, k4, 12);
  return finish(img);
}

Image skeleton(const BipedPose& p, int swing, bool hurt) {
  const BipedLook look{k4, k3, clear, clear, k4, k3, k3, 2, 1};
  Image img(32, 32);
  Pt h = drawBipedBody(img, look, p);
  img.vline(15 + p.lean / 2, 13 + p.dy, 21 + p.dy, k3);  // spine
  for (int y = 14; y <= 19; y += 2) img.hline(12 + p.lean, 18 + p.lean, y + p.dy, k4);  // ribs
  img.hline(12, 18, 21 + p.dy, k3);  // pelvis
  img.circle(h.x + 0.5, h.y, 4.6, k4);
  img.rect(h.x + 1, h.y + 3, 4, 2, k3);  // jaw
  img.rect(h.x + 1, h.y - 1, 2, 2, hurt ? r2 : ink);
  img.rect(h.x + 4, h.y - 1, 1, 2, ink);
  img.set(h.x + 4, h.y + 2, ink);
  drawBipedFrontArm(img, look, p);
  if (swing >= 0) blade(img, p.handF, swing, b2, b3, 9);  // a bone club
  return finish(img);
}

void makeBipeds(Output& out) {
  {
    Sheet& s = out.sheet("pirate");
    std::vector<Image> idle, walk, attack, hit;
    for (int i = 0; i < 2; ++i) {
      BipedPose p;
      p.dy = i;
      p.handF.y += i;
      idle.push_back(pirate(p, 3));
    }
    for (int i = 0; i < 4; ++i) walk.push_back(pirate(walkPose(i, 4), 3));
    for (int i = 0; i < 4; ++i) attack.push_back(pirate(swingPose(i), i));
    Image h = pirate(BipedPose{0, -2}, 3);
    hit.push_back(washed(h, k4, 0.7));
    hit.push_back(h);
    s.addAnim("idle", idle);
    s.addAnim("walk", walk);
    s.addAnim("attack", attack);
    s.addAnim("hit", hit);
    Animator a;
    a.trigger("Walking");
    a.trigger("Attacking");
    a.trigger("Attacked");
    a.trigger("Hitted");
    a.clip("Idle", s.refs("idle", 2), 4, true);
    a.clip("Walk", s.refs("walk", 4), 8, true);
    a.clip("Attack", s.refs("attack", 4), 12, false);
    a.clip("Hit", s.refs("hit", 2), 10, false);
    for (const char* st : {"Idle", "Walk", "Attack", "Hit"}) a.state(st, st);
    a.oneShot({"Idle", "Walk", "Attack"}, "Hitted", "Hit", "Walk");
    a.oneShot({"Idle", "Walk"}, "Attacking", "Attack", "Walk");
    a.transition("Idle", "Attack", Json::array({Animator::trig("Attacked")}));
    a.transition("Walk", "Attack", Json::array({Animator::trig("Attacked")}));
    a.transition("Idle", "Walk", Json::array({Animator::trig("Walking")}));
    out.animators["pirate"] = a;
  }
  {
    Sheet& s = out.sheet("skeleton");
    std::vector<Image> walk, attack, hit;
    for (int i = 0; i < 4; ++i) walk.push_back(skeleton(walkPose(i, 4), -1, false));
    for (int i = 0; i < 4; ++i) attack.push_back(skeleton(swingPose(i), i, false));
    Image h = skeleton(BipedPose{0, -2}, -1, true);
    hit.push_back(washed(h, r1, 0.6));
    hit.push_back(h);
    s.addAnim("walk", walk);
    s.addAnim("attack", attack);
    s.addAnim("hit", hit);
    Animator a;
    a.trigger("Attacked");
    a.clip("Walk", s.refs("walk", 4), 6, true);
    a.clip("Attack", s.refs("attack", 4), 10, false);
    a.clip("Hit", s.refs("hit", 2), 10, false);
    for (const char* st : {"Walk", "Attack", "Hit"}) a.state(st, st);
    a.oneShot({"Walk"}, "Attacked", "Attack", "Walk");
    out.animators["skeleton"] = a;
  }
}

Image armadillo(int step, int roll) {
  Image img(24, 16);
  if (roll >= 0) {  // curled into a ball
    blob(img, 12, 9, 6.5, 6.5, b3, b1, b4);
    double a = roll * kPi / 4;
    for (int k = 0; k < 3; ++k) {
      double t = a + k * kPi / 3;
      img.line(iround(12 + 6 * fcos(t)), iround(9 + 6 * fsin(t)), iround(12 - 6 * fcos(t)),
               iround(9 - 6 * fsin(t)), b1);
    }
    return finish(img);
  }
  int l = step % 2 ? 1 : -1;
  for (int x : {7, 15}) {
    img.rect(x + l, 12, 2, 3, k1);
    img.rect(x + 2 - l, 12, 2, 3, k2);
  }
  blob(img, 11, 9, 8, 5.2, b3, b1, b4);
  for (int x = 6; x <= 15; x += 3) img.vline(x, 5, 12, b2);  // shell bands
  img.ellipse(19.5, 10, 3, 2.5, k3);                           // head
  img.triangle(Pt{20, 9}, Pt{23, 11}, Pt{20, 12}, k3);
  img.triangle(Pt{17, 7}, Pt{18, 4}, Pt{19, 7}, k2);  // ear
  img.set(20, 9, ink);
  img.line(1, 11, 3, 10, k2);  // tail
  return finish(img);
}

Image porcupine(int spread, bool blink) {
  Image img(24, 20);
  blob(img, 11, 14, 8, 5, b1, b0, b2);
  for (int k = 0; k < 9; ++k) {
    double a = kPi * (0.05 + 0.1 * k) + 0.02;
    double len = 5 + spread * 1.5 + (k % 2);
    int x0 = iround(11 - 6 * fcos(a)), y0 = iround(14 - 4 * fsin(a));
    int x1 = iround(11 - (6 + len) * fcos(a)), y1 = iround(14 - (4 + len) * fsin(a));
    img.line(x0, y0, x1, y1, k4);
    img.set(x1, y1, ink);
  }
  img.ellipse(18.5, 15, 3.2, 2.8, s0);
  img.set(22, 15, ink);
  img.set(19, 14, blink ? s0 : ink);
  img.rect(8, 18, 2, 2, b0);
  img.rect(14, 18, 2, 2, b0);
  return finish(img);
}

Image ghost(int step, bool angry) {
  Image img(24, 24);
  double bob = fsin(step * kPi / 2) * 1.2;
  Color body = rgb(214, 236, 246), shade = rgb(150, 190, 220);
  img.circle(12, 9 + bob, 7, shade);
  img.circle(11.4, 8.5 + bob, 6.4, body);
  img.rect(5, iround(9 + bob), 14, 8, body);
  img.vline(18, iround(9 + bob), iround(17 + bob), shade);
  for (int k = 0; k < 4; ++k) {  // wavy hem
    int x = 5 + k * 4 + (step % 2);
    img.triangle(Pt{x, iround(16 + bob)}, Pt{x + 4, iround(16 + bob)}, Pt{x + 2, iround(20 + bob + (k % 2))}, body);
  }
  int ey = iround(8 + bob);
  img.rect(13, ey, 2, 3, ink);
  img.rect(9, ey, 2, 3, ink);
  if (angry) {
    img.ellipse(12, ey + 6, 2.5, 2, ink);
    img.line(8, ey - 2, 11, ey - 1, ink);
    img.line(16, ey - 2, 13, ey - 1, ink);
  } else {
    img.hline(11, 13, ey + 5, shade);
  }
  Image f = finish(img);
  f.replace(pal::ink, rgb(40, 50, 90));
  f.fade(0.86);
  return f;
}

Image dragon(int step, bool hurt) {
  Image img(32, 24);
  int l = step % 2 ? 2 : -2;
  double bob = step % 2 ? 1 : 0;
  img.thickLine(Pt{2, 14}, Pt{9, iround(15 + bob)}, 3, r1);  // tail
  img.triangle(Pt{0, 12}, Pt{3, 14}, Pt{1, 16}, y1);
  img.thickLine(Pt{11, 18}, Pt{10 - l, 22}, 3, r0);
  img.thickLine(Pt{18, 18}, Pt{19 + l, 22}, 3, r0);
  blob(img, 14, 15 + bob, 7, 4.5, r1, r0, r2);
  img.ellipse(15, 17 + bob, 4.5, 2, y2);  // belly
  img.thickLine(Pt{13, 18}, Pt{12 + l, 22}, 3, r1);
  img.thickLine(Pt{20, 18}, Pt{21 - l, 22}, 3, r1);
  // Wing beats with the walk.
  int wy = step % 2 ? 2 : 5;
  img.polygon({{11, iround(12 + bob)}, {17, iround(11 + bob)}, {9, wy}, {13, wy + 2}}, o1);
  img.line(11, iround(12 + bob), 9, wy, r0);
  img.thickLine(Pt{19, iround(12 + bob)}, Pt{23, iround(8 + bob)}, 3, r1);  // neck
  double hy = 7 + bob;
  img.ellipse(25, hy, 4, 3, r1);
  img.ellipse(28, hy + 1, 3, 2, r2);
  img.triangle(Pt{22, iround(hy) - 2}, Pt{21, iround(hy) - 6}, Pt{24, iround(hy) - 3}, y2);  // horn
  img.set(26, iround(hy) - 1, hurt ? k4 : y2);
  img.set(30, iround(hy) + 1, ink);
  return finish(img);
}

Image capybara(int i) {
  Image img(32, 20);
  blob(img, 14, 11, 11, 6.5, b2, b1, b3);
  img.ellipse(24.5, 9.5, 5.2, 4.6, b2);  // head
  img.rect(26, 8, 5, 6, b2);
  img.ellipse(29.5, 12, 1.8, 1.8, b1);  // snout
  img.set(30, 10 + (i == 1 ? 1 : 0), ink);
  img.set(31, 12 + (i == 1 || i == 3 ? 1 : 0), b0);  // chewing
  img.rect(25, 7, 2, i == 2 ? 1 : 2, i == 2 ? b1 : ink);  // eye, blinks
  img.rect(21, 4 + (i == 3 ? 1 : 0), 2, 2, b1);             // ear twitch
  for (int x : {6, 10, 18, 22}) img.rect(x, 16, 3, 3, b1);
  img.set(5, 13, k4);
  return finish(img);
}

void loopAndHit(Output& out, const std::string& name, Sheet& s, const std::string& baseClip, int baseFrames,
                double fps, const std::string& trig, const std::string& actClip, int actFrames,
                bool hitState) {
  Animator a;
  if (!trig.empty()) a.trigger(trig);
  if (hitState) a.trigger("Hitted");
  const std::string baseAnim = baseClip == "Walk" ? "walk" : "idle";
  a.clip(baseClip, s.refs(baseAnim, baseFrames), fps, true);
  a.state(baseClip, baseClip);
  if (!trig.empty()) {
    a.clip(actClip, s.refs(actClip == "Charge" ? "roll" : "attack", actFrames), 12, false);
    a.state(actClip, actClip);
  }
  if (hitState) {
    a.clip("Hit", s.refs("hit", 2), 10, false);
    a.state("Hit", "Hit");
    std::vector<std::string> from{baseClip};
    if (!trig.empty()) from.push_back(actClip);
    a.oneShot(from, "Hitted", "Hit", baseClip);
  }
  if (!trig.empty()) a.oneShot({baseClip}, trig, actClip, baseClip);
  out.animators[name] = a;
}

}  // namespace

void makeOtherEnemies(Output& out) {
  makeBipeds(out);
  {
    Sheet& s = out.sheet("armadillo");
    std::vector<Image> walk, roll, hit;
    for (int i = 0; i < 4; ++i) walk.push_back(armadillo(i, -1));
    for (int i = 0; i < 4; ++i) roll.push_back(armadillo(0, i));
    Image h = armadillo(0, -1);
    hit.push_back(washed(h, k4, 0.7));
    hit.push_back(h);
    s.addAnim("walk", walk);
    s.addAnim("roll", roll);
    s.addAnim("hit", hit);
    loopAndHit(out, "armadillo", s, "Walk", 4, 8, "Attack", "Charge", 4, true);
  }
  {
    Sheet& s = out.sheet("porcupine");
    std::vector<Image> idle, attack, hit;
    for (int i = 0; i < 4; ++i) idle.push_back(porcupine(0, i == 3));
    const int spread[4] = {1, 3, 3, 1};
    for (int i = 0; i < 4; ++i) attack.push_back(porcupine(spread[i], false));
    Image h = porcupine(2, true);
    hit.push_back(washed(h, r1, 0.6));
    hit.push_back(h);
    s.addAnim("idle", idle);
    s.addAnim("attack", attack);
    s.addAnim("hit", hit);
    loopAndHit(out, "porcupine", s, "Idle", 4, 4, "Attacking", "Attack", 4, false);
  }
  {
    Sheet& s = out.sheet("ghost");
    std::vector<Image> idle, attack, hit;
    for (int i = 0; i < 4; ++i) idle.push_back(ghost(i, false));
    for (int i = 0; i < 3; ++i) attack.push_back(ghost(i, true));
    Image h = ghost(0, true);
    hit.push_back(washed(h, r1, 0.6));
    hit.push_back(h);
    s.addAnim("idle", idle);
    s.addAnim("attack", attack);
    s.addAnim("hit", hit);
    loopAndHit(out, "ghost", s, "Idle", 4, 6, "Attacked", "Attack", 3, false);
  }
  {
    Sheet& s = out.sheet("dragon");
    std::vector<Image> walk, hit;
    for (int i = 0; i < 4; ++i) walk.push_back(dragon(i, false));
    Image h = dragon(0, true);
    hit.push_back(washed(h, k4, 0.7));
    hit.push_back(h);
    s.addAnim("walk", walk);
    s.addAnim("hit", hit);
    loopAndHit(out, "dragon", s, "Walk", 4, 8, "", "", 0, true);
  }
  {
    Sheet& s = out.sheet("capybara");
    std::vector<Image> idle;
    for (int i = 0; i < 4; ++i) idle.push_back(capybara(i));
    s.addAnim("idle", idle);
    loopAndHit(out, "capybara", s, "Idle", 4, 3, "", "", 0, false);
  }
}

}  // namespace artgen

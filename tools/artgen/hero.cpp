// The hero: a young explorer in a green tunic with a red headband and a bow.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {

constexpr int kW = 32, kH = 32;

struct Pose {
  int dy = 0;           // body bob
  int lean = 0;         // head and shoulders shift along x
  Pt footB{13, 30}, footF{18, 30};
  Pt handB{12, 20}, handF{19, 20};
  int kneeB = 1, kneeF = 1;  // bend direction of the knees
  bool bow = false;          // bow held in the front hand
  int draw = 0;              // how far the string is drawn
  bool fist = false;
  bool eyesShut = false;
};

void drawHero(Image& img, const Pose& p) {
  using namespace pal;
  const Pt hip{15, 21 + p.dy};
  const Pt shoulderB{14 + p.lean, 14 + p.dy}, shoulderF{16 + p.lean, 14 + p.dy};
  // Quiver on the back.
  img.thickLine(Pt{10 + p.lean, 12 + p.dy}, Pt{13 + p.lean, 20 + p.dy}, 3, b1);
  img.line(9 + p.lean, 10 + p.dy, 10 + p.lean, 12 + p.dy, k4);
  img.line(11 + p.lean, 10 + p.dy, 11 + p.lean, 12 + p.dy, r2);
  // Back limbs, a shade darker.
  limb(img, shoulderB, p.handB, 9, -1, 2, s0);
  limb(img, Pt{hip.x - 1, hip.y}, p.footB, 9.6, p.kneeB, 3, b1);
  img.rect(p.footB.x - 1, p.footB.y - 1, 4, 2, b0);
  // Tunic.
  img.polygon({{12 + p.lean, 13 + p.dy}, {18 + p.lean, 13 + p.dy}, {19, 22 + p.dy}, {11, 22 + p.dy}}, g2);
  img.line(18 + p.lean, 13 + p.dy, 19, 22 + p.dy, g1);
  img.line(12 + p.lean, 14 + p.dy, 12, 20 + p.dy, g3);
  img.hline(11, 19, 20 + p.dy, b0);  // belt
  img.set(16, 20 + p.dy, y1);
  // Front leg.
  limb(img, Pt{hip.x + 1, hip.y}, p.footF, 9.6, p.kneeF, 3, b2);
  img.rect(p.footF.x - 1, p.footF.y - 1, 4, 2, b1);
  img.set(p.footF.x + 2, p.footF.y, b1);
  // Head: skin, hair at the back, headband with tails.
  const double hx = 16.5 + p.lean, hy = 8.5 + p.dy;
  img.circle(hx, hy, 5.2, s1);
  img.ellipse(hx + 1.5, hy + 1.5, 2.5, 2, s1);
  img.ellipse(hx - 1.8, hy - 1.4, 4.0, 3.8, b1);
  img.rect(iround(hx) - 5, iround(hy) - 5, 8, 2, b1);
  img.rect(iround(hx) - 5, iround(hy) - 3, 10, 2, r1);
  img.line(iround(hx) - 6, iround(hy) - 2, iround(hx) - 9, iround(hy) - 1 + (p.dy & 1), r1);
  img.line(iround(hx) - 6, iround(hy) - 1, iround(hx) - 8, iround(hy) + 1, r0);
  if (p.eyesShut) {
    img.hline(iround(hx) + 2, iround(hx) + 3, iround(hy), ink);
  } else {
    img.rect(iround(hx) + 2, iround(hy) - 1, 1, 2, ink);
    img.set(iround(hx) + 2, iround(hy) - 1, k4);
  }
  img.set(iround(hx) + 5, iround(hy) + 1, s0);  // nose shade
  // Front arm and hand.
  limb(img, shoulderF, p.handF, 9, -1, 2, s1);
  if (p.fist) img.rect(p.handF.x - 1, p.handF.y - 1, 3, 3, s2);
  if (p.bow) {
    const Pt h = p.handF;
    for (int i = -7; i <= 7; ++i) {
      int bx = h.x + 2 - (i * i) / 12;
      img.set(bx, h.y + i, b2);
      img.set(bx + 1, h.y + i, b1);
    }
    int sx = h.x + 2 - 4 - p.draw;
    img.line(h.x - 2, h.y - 7, sx, h.y, k3);
    img.line(sx, h.y, h.x - 2, h.y + 7, k3);
    if (p.draw > 0) img.line(sx, h.y, h.x + 5, h.y, b3), img.set(h.x + 6, h.y, k3);
  }
}

Image hero(const Pose& p) {
  Image img(kW, kH);
  drawHero(img, p);
  return finish(img);
}

Image heroRaw(const Pose& p) {
  Image img(kW, kH);
  drawHero(img, p);
  return img;
}

}  // namespace

void makeHero(Output& out) {
  Sheet& s = out.sheet("hero");
  std::vector<Image> idle, run, jump, fall, punch, arrow, hurt, death;
  for (int i = 0; i < 4; ++i) {
    Pose p;
    p.dy = (i == 1 || i == 2) ? 1 : 0;
    p.handB.y += p.dy;
    p.handF.y += p.dy;
    p.eyesShut = i == 3;
    idle.push_back(hero(p));
  }
  for (int i = 0; i < 6; ++i) {
    double a = 2 * kPi * i / 6.0;
    Pose p;
    p.lean = 1;
    p.dy = (i % 3 == 1) ? -1 : 0;
    auto foot = [&](double ph) {
      double fx = 15 + 6 * fsin(ph);
      double lift = fcos(ph) > 0 ? 3.5 * fcos(ph) : 0;
      return Pt{iround(fx), iround(30 - lift)};
    };
    p.footF = foot(a);
    p.footB = foot(a + kPi);
    p.kneeF = p.kneeB = 1;
    p.handF = Pt{iround(16 - 5 * fsin(a)), 20 + p.dy};
    p.handB = Pt{iround(14 + 5 * fsin(a)), 19 + p.dy};
    run.push_back(hero(p));
  }
  for (int i = 0; i < 2; ++i) {
    Pose p;
    p.dy = -1;
    p.footB = Pt{11, 27 - i};
    p.footF = Pt{19, 27 - i};
    p.handB = Pt{11, 9 - i};
    p.handF = Pt{21, 10 - i};
    jump.push_back(hero(p));
  }
  for (int i = 0; i < 2; ++i) {
    Pose p;
    p.footB = Pt{12, 30};
    p.footF = Pt{20, 29};
    p.kneeB = -1;
    p.handB = Pt{9, 11 + i};
    p.handF = Pt{23, 12 - i};
    fall.push_back(hero(p));
  }
  {
    const int reach[4] = {12, 27, 26, 18};
    for (int i = 0; i < 4; ++i) {
      Pose p;
      p.lean = i == 0 ? -1 : (i == 3 ? 0 : 1);
      p.footB = Pt{11, 30};
      p.footF = Pt{20, 30};
      p.handF = Pt{reach[i], i == 0 ? 18 : 15};
      p.handB = Pt{14, 19};
      p.fist = true;
      punch.push_back(hero(p));
    }
  }
  {
    // The draw takes the arrow's half second of wind-up: five frames at 10
    // per second pull the string back and hold it, and the sixth, where the
    // arrow leaves, lets go (the drawing hand flies back past the cheek).
    const int draw[7] = {0, 1, 3, 5, 5, 0, 0};
    for (int i = 0; i < 7; ++i) {
      Pose p;
      p.footB = Pt{11, 30};
      p.footF = Pt{20, 30};
      p.bow = true;
      p.draw = draw[i];
      p.handF = Pt{23, 15};
      p.handB = i == 5 ? Pt{13, 14} : Pt{21 - draw[i] - 2, 15};
      p.lean = i == 3 || i == 4 ? -1 : 0;
      arrow.push_back(hero(p));
    }
  }
  {
    Pose p;
    p.lean = -2;
    p.footB = Pt{12, 30};
    p.footF = Pt{19, 30};
    p.handB = Pt{9, 16};
    p.handF = Pt{22, 16};
    p.eyesShut = true;
    Image base = hero(p);
    hurt.push_back(washed(base, pal::k4, 0.75));
    hurt.push_back(washed(base, pal::r1, 0.55));
  }
  {
    Pose p;
    p.lean = -2;
    p.eyesShut = true;
    p.handB = Pt{9, 15};
    p.handF = Pt{22, 15};
    // Turned on a larger canvas so that the head never leaves the picture.
    Image raw(kW * 2, kH * 2);
    raw.blit(heroRaw(p), kW / 2, kH / 2);
    const double angles[6] = {0, -20, -45, -70, -90, -90};
    for (int i = 0; i < 6; ++i) {
      // Falls backwards about the heels, sliding so that it stays in frame.
      Image big = rotated(raw, angles[i], kW / 2 + 15, kH / 2 + 30);
      int slide = iround(-angles[i] / 90.0 * 12);
      Image r = finish(big.crop(kW / 2 - slide, kH / 2 - (i >= 4 ? 1 : 0), kW, kH));
      if (i == 5) r.fade(0.6);
      death.push_back(r);
    }
  }
  s.addAnim("idle", idle);
  s.addAnim("run", run);
  s.addAnim("jump", jump);
  s.addAnim("fall", fall);
  s.addAnim("punch", punch);
  s.addAnim("arrow", arrow);
  s.addAnim("hurt", hurt);
  s.addAnim("death", death);

  Animator a;
  a.floatParam("VelY");
  a.boolParam("JumpFall");
  a.boolParam("Walk");
  a.trigger("Punch");
  a.trigger("Arrow");
  a.trigger("Death");
  // Set when the hero turns invulnerable, i.e. when a hit lands: the hurt
  // frames play during the first part of the flash.
  a.followingTrigger("Hurt", "Player.invunerable");
  a.clip("Idle", s.refs("idle", 4), 6, true);
  a.clip("Run", s.refs("run", 6), 12, true);
  a.clip("Jump", s.refs("jump", 2), 8, true);
  a.clip("Fall", s.refs("fall", 2), 8, true);
  a.clip("Punch", s.refs("punch", 4), 16, false);
  a.clip("Arrow", s.refs("arrow", 7), 10, false);
  // The flash hides the hero for the first 0.1 s of every 0.2 s: each shown
  // moment gets a hurt frame, the white one first, then the red.
  a.clip("Hurt", {s.ref("hurt_0"), s.ref("hurt_1"), s.ref("hurt_1")}, 5, false);
  a.clip("Death", s.refs("death", 6), 8, false);
  // The hit area is live only on the frames where the fist is out.
  a.event("Punch", 0, "deactivate", "PunchArea");
  a.event("Punch", 1, "activate", "PunchArea");
  a.event("Punch", 3, "deactivate", "PunchArea");
  a.event("Death", 0, "deactivate", "PunchArea");
  for (const char* st : {"Idle", "Run", "Jump", "Fall", "Punch", "Arrow", "Hurt", "Death"}) a.state(st, st);
  a.entry("Idle");
  using A = Animator;
  a.transition("Any", "Death", Json::array({A::trig("Death")}));
  for (const char* from : {"Idle", "Run", "Jump", "Fall"}) {
    a.transition(from, "Punch", Json::array({A::trig("Punch")}));
    a.transition(from, "Arrow", Json::array({A::trig("Arrow")}));
  }
  // Hurt frames where nothing else is playing: a punch or a shot is never cut
  // short (the punch's hit area lives on its frames), and either may start
  // from the hurt pose.
  for (const char* from : {"Idle", "Run", "Jump", "Fall"}) a.transition(from, "Hurt", Json::array({A::trig("Hurt")}));
  a.transition("Hurt", "Punch", Json::array({A::trig("Punch")}));
  a.transition("Hurt", "Arrow", Json::array({A::trig("Arrow")}));
  a.transition("Hurt", "Idle", Json(), 1.0);
  a.transition("Idle", "Jump", Json::array({A::is("JumpFall", true), A::greater("VelY", 0.1)}));
  a.transition("Idle", "Fall", Json::array({A::is("JumpFall", true), A::less("VelY", 0.1)}));
  a.transition("Idle", "Run", Json::array({A::is("Walk", true)}));
  a.transition("Run", "Jump", Json::array({A::is("JumpFall", true), A::greater("VelY", 0.1)}));
  a.transition("Run", "Fall", Json::array({A::is("JumpFall", true), A::less("VelY", 0.1)}));
  a.transition("Run", "Idle", Json::array({A::is("Walk", false)}));
  a.transition("Jump", "Fall", Json::array({A::less("VelY", -0.1)}));
  a.transition("Jump", "Idle", Json::array({A::is("JumpFall", false)}));
  a.transition("Fall", "Jump", Json::array({A::greater("VelY", 0.1)}));
  a.transition("Fall", "Idle", Json::array({A::is("JumpFall", false)}));
  a.transition("Punch", "Idle", Json(), 1.0);
  a.transition("Arrow", "Idle", Json(), 1.0);
  out.animators["hero"] = a;
}

}  // namespace artgen

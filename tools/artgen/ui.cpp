// The HUD bars and icons, touch buttons, level select, panels, the logo and
// the desktop icon.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

void heart(Image& img, int x, int y, bool full) {
  Color c = full ? r1 : k0, hi = full ? r3 : k1;
  img.circle(x + 2.5, y + 2.5, 2.5, c);
  img.circle(x + 6.5, y + 2.5, 2.5, c);
  img.triangle(Pt{x, y + 3}, Pt{x + 8, y + 3}, Pt{x + 4, y + 7}, c);
  img.set(x + 2, y + 1, hi);
}

void drop(Image& img, int x, int y, bool full) {
  Color c = full ? u2 : k0, hi = full ? u3 : k1;
  img.triangle(Pt{x + 3, y}, Pt{x + 1, y + 4}, Pt{x + 5, y + 4}, c);
  img.circle(x + 3.5, y + 5, 2.6, c);
  img.set(x + 2, y + 4, hi);
}

// A bar as wide as `slots` (so every picture of a bar has one size), showing
// `shown` slots: the normal full 3 hearts or 5 drops, or more after upgrades,
// so a hero at full health never sees empty slots.
Image bar(int slots, int filled, bool hearts, int shown) {
  const int step = hearts ? 10 : 8;
  Image img(slots * step + 4, 12);
  for (int i = 0; i < std::min(slots, shown); ++i) {
    if (hearts) heart(img, 2 + i * step, 2, i < filled);
    else drop(img, 2 + i * step, 1, i < filled);
  }
  return finish(img);
}

// Icons for the touch buttons, drawn on a 36x36 grid (4 screen pixels to
// the art's pixel at 1280x720, like the world), white on dark.
void icon(Image& img, const std::string& kind) {
  const Color w = k4;
  if (kind == "left" || kind == "right" || kind == "jump" || kind == "down") {
    std::array<Pt, 7> a = {Pt{-8, 0}, Pt{0, -8}, Pt{0, -3}, Pt{8, -3}, Pt{8, 3}, Pt{0, 3}, Pt{0, 8}};
    std::vector<Pt> pts;
    for (Pt p : a) {
      Pt q = p;
      if (kind == "right") q = Pt{-p.x, p.y};
      if (kind == "jump") q = Pt{p.y, p.x};
      if (kind == "down") q = Pt{p.y, -p.x};
      pts.push_back(Pt{18 + q.x, 18 + q.y});
    }
    img.polygon(pts, w);
  } else if (kind == "punch") {
    img.rect(11, 13, 12, 10, w);  // fist
    for (int k = 0; k < 3; ++k) img.vline(14 + k * 3, 14, 17, k2);
    img.rect(22, 16, 4, 6, w);
    img.rect(8, 15, 4, 6, w);  // wrist
    img.line(4, 13, 7, 13, w);
    img.line(3, 18, 6, 18, w);
    img.line(4, 23, 7, 23, w);
  } else if (kind == "arrow") {
    for (int i = -10; i <= 10; ++i) img.rect(13 - (i * i) / 14, 18 + i, 2, 1, w);  // bow
    img.line(13, 8, 13, 28, k3);
    img.thickLine(Pt{9, 18}, Pt{27, 18}, 2, w);
    img.triangle(Pt{25, 15}, Pt{30, 18}, Pt{25, 21}, w);
  } else if (kind == "pause") {  // a smaller button: a 24x24 grid
    img.rect(8, 6, 3, 12, w);
    img.rect(13, 6, 3, 12, w);
  }
}

// The play buttons are 36 pixels across (144 on a 1280x720 screen), the
// pause button in its corner 24 (96).
Image touchButton(const std::string& kind, bool pressed) {
  const int size = kind == "pause" ? 24 : 36;
  const double c = size / 2.0;
  Image img(size, size);
  img.circle(c, c, c - 1, rgb(20, 24, 30, 150));
  img.circle(c, c, c - 2, pressed ? rgb(80, 120, 90, 200) : rgb(40, 52, 60, 170));
  Image glyph(size, size);
  icon(glyph, kind);
  glyph = finish(glyph);
  img.blit(glyph, 0, pressed ? 1 : 0);
  // A light rim keeps the button visible on any background.
  for (int a = 0; a < 360; a += 3) {
    double r = a * kPi / 180;
    img.set(iround(c + (c - 1.5) * fcos(r) - 0.5), iround(c + (c - 1.5) * fsin(r) - 0.5),
            pressed ? g4 : rgb(220, 230, 220, 200));
  }
  return img;
}

Image plaque(int w, int h, Color face, Color edge, Color light) {
  Image img(w, h);
  img.rect(1, 1, w - 2, h - 2, edge);
  img.rect(3, 3, w - 6, h - 6, face);
  img.hline(3, w - 4, 3, light);
  for (int y = 8; y < h - 4; y += 7) img.hline(4, w - 5, y, mix(face, edge, 0.4));  // wood grain
  return img;
}

Image vines(Image img) {
  const int w = img.width();
  for (int x = 0; x < w; x += 3) {
    int len = 2 + (x * 7) % 5;
    img.vline(x, 0, len, x % 2 ? g1 : g2);
  }
  blob(img, 4, 3, 5, 4, g2, g1, g3);
  blob(img, w - 5, 3, 5, 4, g2, g1, g3);
  return img;
}

Image levelButton(int number, bool pressed) {
  Image img = plaque(40, 40, pressed ? b2 : b3, b1, b4);
  img = vines(img);
  if (number > 0) {
    std::string n = std::to_string(number);
    int tw = textWidth(n, 3);
    drawText(img, 20 - tw / 2 + 1, 14 + 1, n, b0, 3);
    drawText(img, 20 - tw / 2, 14, n, k4, 3);
  }
  return finish(img);
}

// The wide plank behind a menu button's words (the text is drawn by the game).
Image menuButton(bool pressed) {
  Image img = plaque(96, 24, pressed ? b2 : b3, b1, b4);
  return finish(vines(img));
}

Image lockCover() {
  Image img(40, 40);
  img.rect(1, 1, 38, 38, rgb(16, 18, 24, 170));
  img.frame(12, 8, 16, 14, k2);  // shackle
  img.frame(13, 9, 14, 13, k3);
  img.rect(9, 17, 22, 16, y1);
  img.hline(9, 30, 17, y2);
  img.hline(9, 30, 32, y0);
  img.rect(18, 22, 4, 4, ink);
  img.rect(19, 25, 2, 4, ink);
  return finish(img);
}

Image panel(bool complete) {
  Image img = plaque(192, 128, complete ? b3 : b2, b0, b4);
  img.rect(8, 8, 176, 112, complete ? b2 : b1);
  img.frame(8, 8, 176, 112, b0);
  // The complete panel's three stars are pictures of their own on it (see star()).
  if (complete) img.frame(5, 5, 182, 118, y1);
  img = vines(img);
  blob(img, 186, 120, 7, 6, g2, g1, g3);
  blob(img, 6, 120, 7, 6, g2, g1, g3);
  return finish(img);
}

// One of the level-complete panel's stars, 23 pixels square; the panel
// shows it lit or darkened by what the run earned.
Image star() {
  Image img(23, 23);
  const int cx = 11, cy = 11;
  std::vector<Pt> points;
  for (int p = 0; p < 10; ++p) {
    double a = -kPi / 2 + p * kPi / 5, r = p % 2 ? 4.5 : 11;
    points.push_back(Pt{iround(cx + r * fcos(a)), iround(cy + r * fsin(a))});
  }
  img.polygon(points, y1);
  img.set(cx - 2, cy - 3, y3);
  return img;
}

// 5x7 capitals for the logo only.
const std::map<char, std::array<uint8_t, 7>> kBig = {
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'A', {14, 17, 17, 31, 17, 17, 17}}, {'N', {17, 25, 21, 19, 17, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Y', {17, 17, 10, 4, 4, 4, 4}},
};

// One capital of the logo with its top-left at (ox, oy), s pixels to a dot,
// light at the top and orange at the foot.
void bigLetter(Image& img, char ch, int ox, int oy, int s) {
  const auto& g = kBig.at(ch);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (g[size_t(row)] & (16 >> col))
        for (int y = 0; y < s; ++y)
          img.hline(ox + col * s, ox + col * s + s - 1, oy + row * s + y, row < 3 ? y2 : (row < 5 ? y1 : o1));
}

// Letters over their brown drop shadow, offset by (dx, dy).
void withShadow(Image& img, const Image& letters, int dx, int dy) {
  Image shadow = letters;
  shadow.replace(y2, b0);
  shadow.replace(y1, b0);
  shadow.replace(o1, b0);
  img.blit(shadow, dx, dy);
  img.blit(letters, 0, 0);
}

Image logo() {
  const std::string word = "CANOPY";
  const int s = 4, gw = 5 * s, gap = 5;
  Image letters(int(word.size()) * (gw + gap) + 12, 7 * s + 24);
  for (size_t i = 0; i < word.size(); ++i)
    bigLetter(letters, word[i], 6 + int(i) * (gw + gap), 14 + (i % 2 ? 2 : 0), s);
  Image img(letters.width() + 4, letters.height() + 4);
  withShadow(img, letters, 2, 3);
  // Leaves sprouting over the letters.
  for (size_t i = 0; i < word.size(); i += 2) {
    int cx = 6 + int(i) * (gw + gap) + gw / 2;
    img.polygon({{cx, 15}, {cx - 9, 6}, {cx - 2, 8}}, g2);
    img.polygon({{cx, 15}, {cx + 8, 4}, {cx + 2, 9}}, g3);
    img.line(cx, 15, cx - 7, 7, g1);
  }
  img.outline(ink);
  img.outline(rgb(255, 250, 230));
  return img;
}

// The desktop icon: the logo's first letter with its sprouting leaves, outlined,
// on a round patch of jungle. Drawn on a 16, 24 or 32 pixel grid; larger
// sizes are whole-number enlargements, so every size keeps crisp pixels.
Image appIcon(int grid) {
  const int s = grid / 8 - 1;  // pixels to a dot of the letter: 1, 2, 3
  const double c = grid / 2.0;
  Image img(grid, grid);
  img.circle(c, c, c, ink);
  img.circle(c, c, c - 1, g0);
  img.circle(c, c - 0.5 * s, c - 1 - 0.5 * s, g1);
  if (s == 3) {  // light through the leaves above
    img.ellipse(c - 7, c - 6, 4.5, 3, g2);
    img.ellipse(c + 8, c - 3, 3, 2.5, g2);
  }
  const int ox = int(c) - (5 * s + 1) / 2, oy = grid - 7 * s - (s == 1 ? 3 : 2 + s / 2);
  Image letters(grid, grid), fig(grid, grid);
  bigLetter(letters, 'C', ox, oy, s);
  withShadow(fig, letters, 1, s == 1 ? 1 : 2);
  const int cx = ox + (5 * s) / 2;
  fig.polygon({{cx, oy + 1}, {cx - 3 * s + 1, oy - 2 * s}, {cx - s + 1, oy - s - 1}}, g3);
  fig.polygon({{cx, oy + 1}, {cx + 2 * s + 1, oy - 2 * s - 1}, {cx + s - 1, oy - s}}, g4);
  if (s > 1) fig.line(cx, oy + 1, cx - 2 * s, oy - 2 * s + 1, g2);
  fig.outline(ink);
  img.blit(fig, 0, 0);
  return img;
}

Image enlarged(const Image& src, int scale) {
  Image big(src.width() * scale, src.height() * scale);
  big.blitScaled(src, 0, 0, scale);
  return big;
}

Image enemyBar(bool fill, int w) {
  Image img(w, fill ? 2 : 4);
  if (fill) {
    img.rect(0, 0, w, 2, r2);
    img.hline(0, w - 1, 0, r3);
  } else {
    img.rect(0, 0, w, 4, ink);
    img.rect(1, 1, w - 2, 2, r0);
  }
  return img;
}

// Keyboard key caps for tutorial signs in the levels.
Image keyCap(const std::string& label, int w, int arrow) {
  Image img(w, 16);
  img.rect(0, 0, w, 15, k1);
  img.rect(1, 1, w - 2, 11, k3);
  img.hline(1, w - 2, 1, k4);
  img.hline(1, w - 2, 13, k2);
  const Color c = k0;
  const int cx = w / 2, cy = 6;
  if (arrow == 1 || arrow == 2) {  // left / right
    int d = arrow == 1 ? -1 : 1;
    img.hline(cx - 3, cx + 3, cy, c);
    img.line(cx + 3 * d, cy, cx + d, cy - 2, c);
    img.line(cx + 3 * d, cy, cx + d, cy + 2, c);
  } else if (arrow == 3 || arrow == 4) {  // up / down
    int d = arrow == 3 ? -1 : 1;
    img.vline(cx, cy - 3, cy + 3, c);
    img.line(cx, cy + 3 * d, cx - 2, cy + d, c);
    img.line(cx, cy + 3 * d, cx + 2, cy + d, c);
  } else {
    drawText(img, cx - textWidth(label) / 2, 4, label, c);
  }
  return finish(img);
}

// Every key a control can be put on, by the name the game's settings give
// it (lower case), with the label its cap shows; the arrows show arrows.
struct KeyCapName {
  const char* name;
  const char* label;
  int arrow;
};
std::vector<KeyCapName> keyCaps() {
  std::vector<KeyCapName> caps;
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                         "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kFunctions[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  for (const char* l : kLetters) caps.push_back({l, l, 0});
  for (const char* d : kDigits) caps.push_back({d, d, 0});
  caps.insert(caps.end(), {{"left", "", 1}, {"right", "", 2}, {"up", "", 3}, {"down", "", 4},
                           {"space", "space", 0}, {"return", "enter", 0}, {"escape", "esc", 0}, {"tab", "tab", 0},
                           {"backspace", "back", 0}, {"capslock", "caps", 0}, {"leftcontrol", "ctrl", 0},
                           {"rightcontrol", "r ctrl", 0}, {"leftshift", "shift", 0}, {"rightshift", "r shift", 0},
                           {"leftalt", "alt", 0}, {"rightalt", "r alt", 0}});
  for (const char* f : kFunctions) caps.push_back({f, f, 0});
  return caps;
}

// A pad's button for tutorial signs: the button lit among its neighbours
// (the four face buttons as a diamond, the d-pad as a cross), or the
// shoulder, back or start button with its name.
Image padButton(int button) {
  const Color off = k2, lit = y2;
  if (button <= 3) {  // face buttons: south, east, west, north
    Image img(21, 21);
    const int at[4][2] = {{10, 16}, {16, 10}, {4, 10}, {10, 4}};
    for (int b = 0; b < 4; ++b) {
      img.circle(at[b][0] + 0.5, at[b][1] + 0.5, 3.6, b == button ? y0 : k1);
      img.circle(at[b][0] + 0.5, at[b][1] + 0.0, 2.8, b == button ? lit : off);
    }
    return finish(img);
  }
  if (button <= 7) {  // shoulders, back and start
    const std::string label = button == 4 ? "lb" : button == 5 ? "rb" : button == 6 ? "back" : "start";
    const int w = textWidth(label) + 9, h = button <= 5 ? 13 : 11;
    Image img(w, h);
    img.rect(0, 1, w, h - 1, y0);
    img.rect(1, 2, w - 2, h - 4, lit);
    img.hline(1, w - 2, 2, y3);
    if (button == 4) img.rect(0, 0, w / 2, 1, y0);  // the bumper's raised outer end
    if (button == 5) img.rect(w - w / 2, 0, w / 2, 1, y0);
    drawText(img, (w - textWidth(label)) / 2, (h - 5) / 2, label, k0);
    return finish(img);
  }
  if (button <= 11) {  // d-pad: up, down, left, right
    Image img(19, 19);
    img.rect(6, 0, 7, 19, k1);
    img.rect(0, 6, 19, 7, k1);
    img.rect(7, 1, 5, 17, off);
    img.rect(1, 7, 17, 5, off);
    const int arm[4][4] = {{7, 1, 5, 6}, {7, 12, 5, 6}, {1, 7, 6, 5}, {12, 7, 6, 5}};
    const int* a = arm[button - 8];
    img.rect(a[0], a[1], a[2], a[3], lit);
    return finish(img);
  }
  Image img(17, 17);  // any other button, by its number
  img.circle(8.5, 8.5, 8, y0);
  img.circle(8.5, 8.0, 7, lit);
  const std::string n = std::to_string(button);
  drawText(img, 9 - textWidth(n) / 2, 6, n, k0);
  return finish(img);
}

Image upgrade(bool life, int level) {
  Image img(24, 24);
  img.circle(12, 12, 11, y0);
  img.circle(12, 12, 9.5, life ? y2 : u3);
  if (life) heart(img, 8, 9, true);
  else drop(img, 9, 7, true);
  img.rect(16, 2, 6, 2, y2);  // the plus of an upgrade
  img.rect(18, 0, 2, 6, y2);
  for (int k = 0; k < level; ++k) img.rect(7 + k * 4, 20, 2, 2, k4);  // which of the three it is
  return finish(img);
}

}  // namespace

void makeUi(Output& out) {
  Sheet& s = out.sheet("ui");
  for (int i = 0; i <= 6; ++i) s.add("life_" + std::to_string(i), bar(6, i, true, std::max(3, i)), 0.0, 1.0);
  for (int i = 0; i <= 8; ++i) s.add("mana_" + std::to_string(i), bar(8, i, false, std::max(5, i)), 0.0, 1.0);
  s.add("axe_icon", makeAxeIcon());
  s.add("coin_icon", makeCoinIcon());
  for (int k = 1; k <= 3; ++k) s.add("upgrade_life_" + std::to_string(k), upgrade(true, k));
  for (int k = 1; k <= 3; ++k) s.add("upgrade_mana_" + std::to_string(k), upgrade(false, k));
  for (const KeyCapName& k : keyCaps()) {
    const std::string label = k.label;
    const int w = k.arrow ? 16 : label == "space" ? 40 : std::max(16, textWidth(label) + 9);
    s.add(std::string("key_") + k.name, keyCap(label, w, k.arrow));
  }
  for (int b = 0; b < 16; ++b) s.add("pad_" + std::to_string(b), padButton(b));
  for (const char* b : {"left", "right", "jump", "punch", "arrow", "down", "pause"}) {
    s.add(std::string("button_") + b, touchButton(b, false));
    s.add(std::string("button_") + b + "_pressed", touchButton(b, true));
  }
  s.add("menu_button", menuButton(false));
  s.add("menu_button_pressed", menuButton(true));
  s.add("level_button", levelButton(0, false));
  s.add("level_button_pressed", levelButton(0, true));
  s.add("level_lock", lockCover());
  for (int i = 1; i <= 11; ++i) s.add("level_" + std::to_string(i), levelButton(i, false));
  s.add("enemy_bar_back", enemyBar(false, 18));
  s.add("enemy_bar_fill", enemyBar(true, 16), 0.0, 0.5);
  s.add("boss_bar_back", enemyBar(false, 98));
  s.add("boss_bar_fill", enemyBar(true, 96), 0.0, 0.5);
  s.add("panel_pause", panel(false));
  s.add("panel_complete", panel(true));
  s.add("star", star());
  {  // the small board behind a tip text
    Image tip = plaque(128, 40, b3, b0, b4);
    tip.rect(5, 5, 118, 30, b2);
    s.add("panel_tip", finish(vines(tip)));
  }
  s.add("logo", logo());
  // The desktop icon at the sizes desktops ask for.
  const Image icon24 = appIcon(24), icon32 = appIcon(32);
  for (auto [size, image] : {std::pair{16, appIcon(16)}, {24, icon24}, {48, enlarged(icon24, 2)}, {32, icon32},
                             {64, enlarged(icon32, 2)}, {128, enlarged(icon32, 4)}, {256, enlarged(icon32, 8)}})
    out.images["icons/canopy_" + std::to_string(size) + ".png"] = image;
  // The closing fade of the win screen: a dark veil, stretched over the screen.
  for (int i = 0; i < 6; ++i) {
    Image f(16, 16);
    f.rect(0, 0, 16, 16, rgb(10, 20, 16, 255 * i / 5));
    s.add("fade_" + std::to_string(i), f);
  }
  Animator w;
  w.boolParam("Fadeu");
  w.clip("Clear", {s.ref("fade_0")}, 1, true);
  w.clip("FadeIn", s.refs("fade", 6), 6, false);
  w.clip("Dark", {s.ref("fade_5")}, 1, true);
  w.state("Clear", "Clear");
  w.state("FadeIn", "FadeIn");
  w.state("Dark", "Dark");
  w.transition("Clear", "FadeIn", Json::array({Animator::is("Fadeu", true)}));
  w.transition("FadeIn", "Dark", Json(), 1.0);
  // Once dark, the level manager on the veil shows the win text and moves on.
  w.event("FadeIn", 5, "call", "YouWin");
  out.animators["winner"] = w;
}

}  // namespace artgen

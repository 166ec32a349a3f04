// Pixel canvas and drawing helpers shared by every generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

constexpr Color rgb(int r, int g, int b, int a = 255) {
  return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}

// One palette for the whole game, so that every sprite sits in the same world.
namespace pal {
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color ink = rgb(24, 18, 30);  // outlines
inline constexpr Color g0 = rgb(20, 52, 40), g1 = rgb(34, 88, 50), g2 = rgb(60, 136, 58), g3 = rgb(118, 184, 70),
                       g4 = rgb(192, 226, 112);
inline constexpr Color b0 = rgb(58, 34, 28), b1 = rgb(96, 58, 38), b2 = rgb(142, 92, 56), b3 = rgb(188, 136, 84),
                       b4 = rgb(228, 188, 134);
inline constexpr Color s0 = rgb(164, 98, 70), s1 = rgb(212, 148, 106), s2 = rgb(240, 196, 150);
inline constexpr Color r0 = rgb(104, 20, 36), r1 = rgb(176, 38, 46), r2 = rgb(228, 84, 68), r3 = rgb(250, 150, 130);
inline constexpr Color y0 = rgb(166, 108, 22), y1 = rgb(230, 174, 40), y2 = rgb(255, 226, 108), y3 = rgb(255, 248, 200);
inline constexpr Color u0 = rgb(26, 38, 86), u1 = rgb(46, 86, 158), u2 = rgb(90, 150, 218), u3 = rgb(168, 212, 246);
inline constexpr Color p0 = rgb(58, 30, 78), p1 = rgb(108, 58, 138), p2 = rgb(168, 108, 198), p3 = rgb(216, 170, 236);
inline constexpr Color k0 = rgb(40, 40, 52), k1 = rgb(80, 82, 96), k2 = rgb(130, 134, 146), k3 = rgb(190, 194, 204),
                       k4 = rgb(246, 246, 238);
inline constexpr Color o1 = rgb(216, 116, 38), o2 = rgb(250, 168, 68);
inline constexpr Color t0 = rgb(22, 84, 88), t1 = rgb(38, 140, 130), t2 = rgb(92, 202, 178), t3 = rgb(170, 240, 214);
}  // namespace pal

struct Pt {
  int x = 0, y = 0;
};

// Small, fixed PRNG (xorshift64*), so the output never depends on the standard
// library's random engines or distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint32_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return uint32_t((s_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }  // inclusive
  double unit() { return next() / 4294967296.0; }                                 // [0, 1)
  bool chance(int percent) { return range(0, 99) < percent; }

 private:
  uint64_t s_;
};

// Our own sine: a fixed polynomial, so that sounds and poses are identical
// whatever maths library the machine has.
double fsin(double x);
inline double fcos(double x) { return fsin(x + 1.5707963267948966); }
constexpr double kPi = 3.141592653589793;
int iround(double v);

class Image {
 public:
  Image() = default;
  Image(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h)) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Color get(int x, int y) const { return inside(x, y) ? px_[size_t(y) * w_ + x] : pal::clear; }
  void set(int x, int y, Color c) {
    if (inside(x, y) && c.a) px_[size_t(y) * w_ + x] = c;
  }
  void put(int x, int y, Color c) {  // writes transparent too
    if (inside(x, y)) px_[size_t(y) * w_ + x] = c;
  }
  bool opaque(int x, int y) const { return get(x, y).a != 0; }
  const std::vector<Color>& pixels() const { return px_; }

  void fill(Color c);
  void rect(int x, int y, int w, int h, Color c);
  void frame(int x, int y, int w, int h, Color c);  // 1 px border
  void hline(int x0, int x1, int y, Color c);
  void vline(int x, int y0, int y1, Color c);
  void line(int x0, int y0, int x1, int y1, Color c);
  void thickLine(Pt a, Pt b, int width, Color c);
  void ellipse(double cx, double cy, double rx, double ry, Color c);
  void circle(double cx, double cy, double r, Color c) { ellipse(cx, cy, r, r, c); }
  void triangle(Pt a, Pt b, Pt c, Color col);
  void polygon(const std::vector<Pt>& pts, Color c);
  // Paints an outline of colour c around every opaque pixel (4-neighbours).
  void outline(Color c);
  // Shades the lower-right rim of opaque areas of colour `from` with `to`.
  void rimShade(Color from, Color to, int dx, int dy);
  void replace(Color from, Color to);
  void blit(const Image& src, int dx, int dy, bool flipX = false);
  void blitScaled(const Image& src, int dx, int dy, int scale);
  // Mixes every opaque pixel toward c by t in [0, 1].
  void tint(Color c, double t);
  void fade(double alpha);  // multiplies alpha
  Image flippedX() const;
  Image crop(int x, int y, int w, int h) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<Color> px_;
};

Color mix(Color a, Color b, double t);

// A 3x5 pixel font for labels and small numbers (digits, a-z, a few signs).
void drawText(Image& img, int x, int y, const std::string& text, Color c, int scale = 1);
int textWidth(const std::string& text, int scale = 1);

}  // namespace artgen

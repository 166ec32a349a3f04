#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <array>
#include <map>

namespace artgen {

double fsin(double x) {
  // Range-reduce to [-pi, pi], then fold to [-pi/2, pi/2] and use a Taylor
  // polynomial to the 11th power: error far below what 16-bit audio can show.
  const double twoPi = 2.0 * kPi;
  x = x - twoPi * std::floor(x / twoPi + 0.5);
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;
  const double x2 = x * x;
  return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

int iround(double v) { return int(std::floor(v + 0.5)); }

Color mix(Color a, Color b, double t) {
  auto m = [t](int p, int q) { return uint8_t(std::clamp(iround(p + (q - p) * t), 0, 255)); };
  return Color{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void Image::fill(Color c) { std::fill(px_.begin(), px_.end(), c); }

void Image::rect(int x, int y, int w, int h, Color c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::frame(int x, int y, int w, int h, Color c) {
  hline(x, x + w - 1, y, c);
  hline(x, x + w - 1, y + h - 1, c);
  vline(x, y, y + h - 1, c);
  vline(x + w - 1, y, y + h - 1, c);
}

void Image::hline(int x0, int x1, int y, Color c) {
  if (x0 > x1) std::swap(x0, x1);
  for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Image::vline(int x, int y0, int y1, Color c) {
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Image::line(int x0, int y0, int x1, int y1, Color c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Image::thickLine(Pt a, Pt b, int width, Color c) {
  int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  double r = width / 2.0;
  for (int i = 0; i <= steps; ++i) {
    double t = steps ? double(i) / steps : 0.0;
    double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
    if (width <= 1) {
      set(iround(x), iround(y), c);
    } else if (width == 2) {
      rect(iround(x), iround(y), 2, 2, c);
    } else {
      circle(x + 0.5, y + 0.5, r, c);
    }
  }
}

void Image::ellipse(double cx, double cy, double rx, double ry, Color c) {
  // Pixel centres inside the ellipse are painted; centres sit at i + 0.5.
  int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
  int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) set(x, y, c);
    }
}

void Image::triangle(Pt a, Pt b, Pt c, Color col) { polygon({a, b, c}, col); }

void Image::polygon(const std::vector<Pt>& pts, Color c) {
  if (pts.size() < 3) return;
  int ymin = pts[0].y, ymax = pts[0].y;
  for (auto& p : pts) { ymin = std::min(ymin, p.y); ymax = std::max(ymax, p.y); }
  for (int y = ymin; y <= ymax; ++y) {
    std::vector<double> xs;
    double sy = y + 0.5;
    for (size_t i = 0; i < pts.size(); ++i) {
      Pt p = pts[i], q = pts[(i + 1) % pts.size()];
      double py = p.y + 0.5, qy = q.y + 0.5;
      if ((py <= sy && qy > sy) || (qy <= sy && py > sy))
        xs.push_back(p.x + 0.5 + (sy - py) / (qy - py) * (q.x - p.x));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) set(x, y, c);
  }
  // Edges too, so that thin spikes keep their tips.
  for (size_t i = 0; i < pts.size(); ++i) {
    Pt p = pts[i], q = pts[(i + 1) % pts.size()];
    line(p.x, p.y, q.x, q.y, c);
  }
}

void Image::outline(Color c) {
  std::vector<size_t> edge;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (!opaque(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
        edge.push_back(size_t(y) * w_ + x);
  for (size_t i : edge) px_[i] = c;
}

void Image::rimShade(Color from, Color to, int dx, int dy) {
  std::vector<size_t> hit;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (get(x, y) == from && get(x + dx, y + dy) != from) hit.push_back(size_t(y) * w_ + x);
  for (size_t i : hit) px_[i] = to;
}

void Image::replace(Color from, Color to) {
  for (auto& p : px_)
    if (p == from) p = to;
}

void Image::blit(const Image& src, int dx, int dy, bool flipX) {
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      Color c = src.get(flipX ? src.width() - 1 - x : x, y);
      if (c.a == 255) {
        set(dx + x, dy + y, c);
      } else if (c.a) {
        Color under = get(dx + x, dy + y);
        double t = c.a / 255.0;
        Color out = under.a ? mix(under, Color{c.r, c.g, c.b, 255}, t) : c;
        if (under.a) out.a = uint8_t(std::max<int>(under.a, c.a));
        put(dx + x, dy + y, out);
      }
    }
}

void Image::blitScaled(const Image& src, int dx, int dy, int scale) {
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      Color c = src.get(x, y);
      if (!c.a) continue;
      for (int j = 0; j < scale; ++j)
        for (int i = 0; i < scale; ++i) {
          int tx = dx + x * scale + i, ty = dy + y * scale + j;
          Color under = get(tx, ty);
          put(tx, ty, c.a == 255 || !under.a ? c : mix(under, Color{c.r, c.g, c.b, 255}, c.a / 255.0));
        }
    }
}

void Image::tint(Color c, double t) {
  for (auto& p : px_)
    if (p.a) {
      uint8_t a = p.a;
      p = mix(p, c, t);
      p.a = a;
    }
}

void Image::fade(double alpha) {
  for (auto& p : px_) p.a = uint8_t(std::clamp(iround(p.a * alpha), 0, 255));
}

Image Image::flippedX() const {
  Image out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) out.put(w_ - 1 - x, y, get(x, y));
  return out;
}

Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.put(i, j, get(x + i, y + j));
  return out;
}

namespace {
// Each glyph: five rows of three bits, top row first, bit 2 = left column.
const std::map<char, std::array<uint8_t, 5>>& glyphs() {
  static const std::map<char, std::array<uint8_t, 5>> g = {
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
      {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}},
      {'c', {3, 4, 4, 4, 3}}, {'d', {6, 5, 5, 5, 6}}, {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}},
      {'g', {3, 4, 5, 5, 3}}, {'h', {5, 5, 7, 5, 5}}, {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 2}},
      {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}}, {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}},
      {'o', {2, 5, 5, 5, 2}}, {'p', {6, 5, 6, 4, 4}}, {'q', {2, 5, 5, 6, 3}}, {'r', {6, 5, 6, 5, 5}},
      {'s', {3, 4, 2, 1, 6}}, {'t', {7, 2, 2, 2, 2}}, {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}},
      {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}}, {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}},
      {'_', {0, 0, 0, 0, 7}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}},
      {'#', {5, 7, 5, 7, 5}}, {':', {0, 2, 0, 2, 0}}, {' ', {0, 0, 0, 0, 0}}, {'+', {0, 2, 7, 2, 0}},
      {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
  };
  return g;
}
}  // namespace

void drawText(Image& img, int x, int y, const std::string& text, Color c, int scale) {
  int cx = x;
  for (char ch : text) {
    char k = char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    auto it = glyphs().find(k);
    if (it != glyphs().end())
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (it->second[size_t(row)] & (4 >> col)) img.rect(cx + col * scale, y + row * scale, scale, scale, c);
    cx += 4 * scale;
  }
}

int textWidth(const std::string& text, int scale) { return text.empty() ? 0 : int(text.size()) * 4 * scale - scale; }

}  // namespace artgen

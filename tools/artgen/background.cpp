// Parallax layers: sky, far canopy, near foliage. The tree layers repeat
// seamlessly along x (every shape wraps at the layer's width).
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

constexpr int kW = 320;

// 4x4 ordered dither, so that gradients stay within the palette.
bool dither(int x, int y, double t) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return t * 16 > m[y % 4][x % 4] + 0.5;
}

Image sky() {
  Image img(kW, 180);
  const Color bands[5] = {rgb(84, 164, 206), rgb(120, 192, 220), rgb(164, 216, 226), rgb(206, 232, 214),
                          rgb(240, 236, 190)};
  for (int y = 0; y < 180; ++y) {
    double f = y / 180.0 * 4;
    int i = std::min(3, int(f));
    double t = f - i;
    for (int x = 0; x < kW; ++x) img.put(x, y, dither(x, y, t) ? bands[i + 1] : bands[i]);
  }
  img.circle(250, 120, 18, rgb(255, 244, 200));
  img.circle(250, 120, 14, rgb(255, 252, 228));
  Rng rng(5);
  for (int k = 0; k < 6; ++k) {  // clouds
    int cx = rng.range(0, kW - 1), cy = rng.range(20, 90);
    for (int p = 0; p < 5; ++p) {
      double px = cx + (p - 2) * 9, py = cy - (p == 2 ? 5 : (p % 2 ? 2 : 0));
      for (int wrap : {-kW, 0, kW}) img.ellipse(px + wrap, py + 4, 8, 3, rgb(214, 236, 240));
      for (int wrap : {-kW, 0, kW}) img.ellipse(px + wrap, py, 8, 5, rgb(250, 252, 246));
    }
  }
  return img;
}

// Height of a periodic skyline: a sum of sines whose periods divide kW.
double skyline(double x, double base, double amp, int seed) {
  double h = base;
  for (int k = 1; k <= 4; ++k) h += amp / k * fsin(2 * kPi * (k + seed % 3) * x / kW + seed * 1.7 + k);
  return h;
}

// The canopy reaches far below its crowns: with the camera high over a pit
// the layer sinks on screen, and its foot must still cover the view's bottom.
constexpr int kFarH = 180;

Image farTrees() {
  Image img(kW, kFarH);
  const Color back = rgb(96, 150, 130), front = rgb(70, 124, 108), light = rgb(124, 176, 148);
  for (int layer = 0; layer < 2; ++layer) {
    Color c = layer ? front : back;
    for (int x = 0; x < kW; ++x) {
      int top = iround(skyline(x, layer ? 58 : 40, layer ? 10 : 14, layer + 3));
      img.vline(x, top, kFarH - 1, c);
    }
    // Round crowns on the skyline.
    for (int k = 0; k < 16; ++k) {
      double cx = k * kW / 16.0 + layer * 10;
      double cy = skyline(cx, layer ? 58 : 40, layer ? 10 : 14, layer + 3);
      for (int wrap : {-kW, 0, kW}) {
        img.circle(cx + wrap, cy + 2, 9 + (k * 5 + layer * 3) % 5, c);
        if (layer) img.circle(cx + wrap - 3, cy - 3, 3, light);
      }
    }
  }
  for (int x = 6; x < kW; x += 20) img.rect(x, 96, 3, kFarH - 96, rgb(58, 100, 92));  // trunks
  return img;
}

Image nearFoliage() {
  Image img(kW, 100);
  for (int x = 0; x < kW; ++x) {
    int top = iround(skyline(x, 62, 8, 11));
    img.vline(x, top, 99, g0);
  }
  Rng rng(21);
  for (int k = 0; k < 44; ++k) {  // leaves growing out of the undergrowth
    double cx = rng.range(0, kW - 1);
    double cy = skyline(cx, 62, 8, 11) + 4;
    double ang = -kPi / 2 + (rng.unit() - 0.5) * 2.0;
    double len = 12 + rng.range(0, 16), width = 3 + rng.unit() * 3;
    Color c = k % 3 ? g1 : g2, edge = k % 3 ? g2 : g3;
    for (int wrap : {-kW, 0, kW}) {
      // Outline first, then the blade, then its highlight and rib.
      for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i <= int(len); ++i) {
          double t = i / len, w = width * fsin(std::min(1.0, t * 1.3) * kPi);
          double x = cx + wrap + fcos(ang) * i, y = cy + fsin(ang) * i;
          if (pass == 0) img.circle(x, y, w + 0.8, g0);
          if (pass == 1) img.circle(x, y, w, c);
          if (pass == 2 && w > 1.5) img.set(iround(x - fsin(ang) * (w - 1)), iround(y + fcos(ang) * (w - 1)), edge);
          if (pass == 2 && t < 0.8) img.set(iround(x), iround(y), g0);
        }
    }
  }
  for (int k = 0; k < 8; ++k) {  // a few flowers for colour
    int x = rng.range(0, kW - 1), y = rng.range(70, 90);
    img.rect(x, y, 2, 2, k % 2 ? r2 : y2);
  }
  return img;
}

}  // namespace

void makeBackgrounds(Output& out) {
  out.sheet("bg_sky", 2).add("sky", sky());
  // Pivoted where the old 120-pixel layer had its middle, so the crowns stay put.
  out.sheet("bg_far", 2).add("far_trees", farTrees(), 0.5, 1.0 - 60.0 / kFarH);
  out.sheet("bg_near", 2).add("near_foliage", nearFoliage());
}

}  // namespace artgen

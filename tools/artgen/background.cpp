// Parallax layers of each look: sky, far layer, near layer. The far and near
// layers repeat seamlessly along x (every shape wraps at the layer's width).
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

// A sky of five colour bands, top to bottom, with a sun and puffs of cloud.
struct SkyLook {
  Color bands[5];
  int span;  // pixels from the top band to the last one; below it the last band stays
  int sunX, sunY, sunR;
  Color sunRim, sunCore;
  Color cloudShade, cloudLight;
  uint64_t cloudSeed;
};

const SkyLook kJungleSky{{rgb(84, 164, 206), rgb(120, 192, 220), rgb(164, 216, 226), rgb(206, 232, 214),
                          rgb(240, 236, 190)},
                         180, 250, 120, 18, rgb(255, 244, 200), rgb(255, 252, 228),
                         rgb(214, 236, 240), rgb(250, 252, 246), 5};

Image sky(const SkyLook& L) {
  Image img(kW, 180);
  for (int y = 0; y < 180; ++y) {
    double f = std::min(1.0, y / double(L.span)) * 4;
    int i = std::min(3, int(f));
    double t = f - i;
    for (int x = 0; x < kW; ++x) img.put(x, y, dither(x, y, t) ? L.bands[i + 1] : L.bands[i]);
  }
  img.circle(L.sunX, L.sunY, L.sunR, L.sunRim);
  img.circle(L.sunX, L.sunY, L.sunR - 4, L.sunCore);
  Rng rng(L.cloudSeed);
  for (int k = 0; k < 6; ++k) {  // clouds
    int cx = rng.range(0, kW - 1), cy = rng.range(20, 90);
    for (int p = 0; p < 5; ++p) {
      double px = cx + (p - 2) * 9, py = cy - (p == 2 ? 5 : (p % 2 ? 2 : 0));
      for (int wrap : {-kW, 0, kW}) img.ellipse(px + wrap, py + 4, 8, 3, L.cloudShade);
      for (int wrap : {-kW, 0, kW}) img.ellipse(px + wrap, py, 8, 5, L.cloudLight);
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

// Two rows of round crowns over a solid foot, the front row lit on top.
struct CanopyLook {
  Color back, front, light, trunk;
};

Image farTrees(const CanopyLook& L) {
  Image img(kW, kFarH);
  for (int layer = 0; layer < 2; ++layer) {
    Color c = layer ? L.front : L.back;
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
        if (layer) img.circle(cx + wrap - 3, cy - 3, 3, L.light);
      }
    }
  }
  for (int x = 6; x < kW; x += 20) img.rect(x, 96, 3, kFarH - 96, L.trunk);  // trunks
  return img;
}

// Undergrowth: a dark mass with leaves growing out of it, and a few flowers.
struct UndergrowthLook {
  Color mass, blade, bladeEdge, blade2, blade2Edge, flower1, flower2;
  int leaves;
};

Image nearFoliage(const UndergrowthLook& L) {
  Image img(kW, 100);
  for (int x = 0; x < kW; ++x) {
    int top = iround(skyline(x, 62, 8, 11));
    img.vline(x, top, 99, L.mass);
  }
  Rng rng(21);
  for (int k = 0; k < L.leaves; ++k) {  // leaves growing out of the undergrowth
    double cx = rng.range(0, kW - 1);
    double cy = skyline(cx, 62, 8, 11) + 4;
    double ang = -kPi / 2 + (rng.unit() - 0.5) * 2.0;
    double len = 12 + rng.range(0, 16), width = 3 + rng.unit() * 3;
    Color c = k % 3 ? L.blade : L.blade2, edge = k % 3 ? L.bladeEdge : L.blade2Edge;
    for (int wrap : {-kW, 0, kW}) {
      // Outline first, then the blade, then its highlight and rib.
      for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i <= int(len); ++i) {
          double t = i / len, w = width * fsin(std::min(1.0, t * 1.3) * kPi);
          double x = cx + wrap + fcos(ang) * i, y = cy + fsin(ang) * i;
          if (pass == 0) img.circle(x, y, w + 0.8, L.mass);
          if (pass == 1) img.circle(x, y, w, c);
          if (pass == 2 && w > 1.5) img.set(iround(x - fsin(ang) * (w - 1)), iround(y + fcos(ang) * (w - 1)), edge);
          if (pass == 2 && t < 0.8) img.set(iround(x), iround(y), L.mass);
        }
    }
  }
  for (int k = 0; k < 8; ++k) {  // a few flowers for colour
    int x = rng.range(0, kW - 1), y = rng.range(70, 90);
    img.rect(x, y, 2, 2, k % 2 ? L.flower1 : L.flower2);
  }
  return img;
}

// --- Ruins: a grey morning over the drowned temples -------------------------

const SkyLook kRuinsSky{{rgb(108, 140, 164), rgb(140, 168, 184), rgb(176, 194, 196), rgb(206, 210, 194),
                         rgb(226, 218, 188)},
                        180, 74, 104, 15, rgb(236, 232, 206), rgb(250, 246, 226),
                        rgb(184, 196, 198), rgb(216, 222, 218), 9};

// The far temples: stepped pyramids and towers in the haze, the forest's
// crowns in front of their feet, and the forest floor below to the layer's foot.
Image ruinsFar() {
  Image img(kW, kFarH);
  const Color haze = rgb(146, 160, 168), hazeLit = rgb(170, 182, 184), hazeDark = rgb(120, 134, 146);
  const Color front = rgb(98, 118, 118), frontLit = rgb(126, 146, 132), foot = rgb(78, 98, 100);
  struct Building {
    double x;
    int half, top, kind;  // kind 0: stepped pyramid, 1: tower
  };
  const Building buildings[] = {{40, 44, 34, 0}, {128, 10, 46, 1}, {196, 56, 22, 0}, {268, 12, 40, 1}, {300, 30, 60, 0}};
  for (const Building& b : buildings)
    for (int wrap : {-kW, 0, kW})
      for (int x = -b.half; x <= b.half; ++x) {
        const int px = iround(b.x) + x + wrap;
        if (px < 0 || px >= kW) continue;
        int top = b.top;
        if (b.kind == 0) top += (std::abs(x) / 7) * 6;  // seven-pixel steps, six high
        else if (std::abs(x) > b.half - 3 && (x + b.half) % 6 < 3) top -= 4;  // battlements
        img.vline(px, top, kFarH - 1, haze);
        if (b.kind == 0) img.set(px, top, hazeLit);
        if (x == -b.half) img.vline(px, top, kFarH - 1, hazeLit);
      }
  // Dark doorways and windows.
  for (const Building& b : buildings)
    for (int wrap : {-kW, 0, kW}) {
      const int cx = iround(b.x) + wrap;
      if (b.kind == 0) {
        img.rect(cx - 3, b.top + 2, 6, 7, hazeDark);
      } else {
        for (int y = b.top + 8; y < 90; y += 14) img.rect(cx - 2, y, 4, 6, hazeDark);
      }
    }
  for (int x = 0; x < kW; ++x) img.vline(x, iround(skyline(x, 84, 8, 7)), kFarH - 1, front);
  for (int k = 0; k < 14; ++k) {
    const double cx = k * kW / 14.0 + 6;
    const double cy = skyline(cx, 84, 8, 7);
    for (int wrap : {-kW, 0, kW}) {
      img.circle(cx + wrap, cy + 2, 8 + (k * 3) % 5, front);
      img.circle(cx + wrap - 3, cy - 2, 3, frontLit);
    }
  }
  for (int x = 10; x < kW; x += 40) img.rect(x, 104, 5, kFarH - 104, foot);  // broken columns in the wood
  for (int x = 10; x < kW; x += 40) img.rect(x - 1, 104, 7, 2, frontLit);
  return img;
}

// Close by: broken columns and a fallen arch standing in the undergrowth,
// wrapped in creepers.
Image ruinsNear() {
  UndergrowthLook under{rgb(30, 40, 38), rgb(44, 74, 54), rgb(70, 104, 64), rgb(58, 90, 60), rgb(96, 128, 74),
                        rgb(200, 120, 90), rgb(220, 200, 130), 26};
  Image img = nearFoliage(under);
  const Color stone = rgb(58, 66, 68), lit = rgb(84, 94, 92), shade = rgb(40, 48, 50);
  struct Column {
    int x, top, w;
  };
  const Column cols[] = {{18, 22, 12}, {70, 40, 10}, {132, 16, 12}, {176, 16, 12}, {236, 46, 10}, {290, 30, 12}};
  for (const Column& c : cols)
    for (int wrap : {-kW, 0, kW}) {
      const int x = c.x + wrap, base = iround(skyline(c.x, 62, 8, 11)) + 6;
      img.rect(x, c.top, c.w, base - c.top, stone);
      img.vline(x, c.top, base, lit);
      img.vline(x + c.w - 1, c.top, base, shade);
      for (int fx = x + 3; fx < x + c.w - 2; fx += 3) img.vline(fx, c.top + 5, base, shade);
      img.rect(x - 2, c.top, c.w + 4, 4, stone);  // capital
      img.hline(x - 2, x + c.w + 1, c.top, lit);
      // A broken top: a bite out of the capital's right end.
      img.rect(x + c.w - 3, c.top, 5, 2, clear);
      for (int y = c.top + 6; y < base; y += 5)  // creeper
        img.rect(x + 2 + (y * 7) % (c.w - 3), y, 2, 2, y % 2 ? under.blade : under.bladeEdge);
    }
  // The arch between the middle pair of columns.
  for (int wrap : {-kW, 0, kW})
    for (int x = 130; x < 190; ++x) {
      const double u = (x - 160) / 30.0;
      const int y = iround(16 + 10 * u * u);
      img.vline(x + wrap, y - 6, y, stone);
      img.set(x + wrap, y - 6, lit);
      img.set(x + wrap, y, shade);
    }
  return img;
}

// --- Dusk: the canopy's crowns against the setting sun ----------------------

const SkyLook kDuskSky{{rgb(46, 38, 94), rgb(94, 58, 126), rgb(170, 82, 126), rgb(232, 124, 100),
                        rgb(252, 188, 114)},
                       120, 236, 70, 20, rgb(255, 200, 128), rgb(255, 236, 186),
                       rgb(138, 72, 118), rgb(232, 146, 146), 13};

Image duskSky() {
  Image img = sky(kDuskSky);
  Rng rng(31);
  for (int k = 0; k < 40; ++k) {  // the first stars, only where the sky is dark enough
    const int x = rng.range(0, kW - 1), y = rng.range(2, 46);
    if (img.get(x, y) == kDuskSky.cloudLight || img.get(x, y) == kDuskSky.cloudShade) continue;
    img.put(x, y, k % 5 ? rgb(200, 184, 232) : rgb(255, 246, 220));
  }
  return img;
}

Image duskFar() { return farTrees({rgb(150, 86, 128), rgb(110, 62, 108), rgb(140, 80, 120), rgb(86, 48, 92)}); }

// Branches and leaves close by, in shadow, with fireflies.
Image duskNear() {
  Image img = nearFoliage({rgb(30, 20, 40), rgb(56, 36, 68), rgb(96, 52, 86), rgb(44, 40, 70), rgb(200, 108, 96),
                           rgb(255, 226, 108), rgb(255, 200, 90), 44});
  Rng rng(41);
  for (int k = 0; k < 10; ++k) {
    const int x = rng.range(0, kW - 1), y = rng.range(40, 92);
    img.rect(x - 1, y, 3, 1, rgb(120, 110, 60));
    img.rect(x, y - 1, 1, 3, rgb(120, 110, 60));
    img.put(x, y, rgb(255, 246, 170));
  }
  return img;
}

}  // namespace

// Each look's three layers, in sheets of their own so a level loads only its
// own. Every far layer is pivoted like the jungle's (where the old 120-pixel
// layer had its middle), so the same placement in a map suits every look.
void makeBackgrounds(Output& out) {
  const double farPivot = 1.0 - 60.0 / kFarH;
  out.sheet("bg_sky", 2).add("sky", sky(kJungleSky));
  out.sheet("bg_far", 2).add("far_trees", farTrees({rgb(96, 150, 130), rgb(70, 124, 108), rgb(124, 176, 148),
                                                    rgb(58, 100, 92)}),
                             0.5, farPivot);
  out.sheet("bg_near", 2).add("near_foliage", nearFoliage({g0, g1, g2, g2, g3, r2, y2, 44}));

  out.sheet("bg_ruins_sky", 2).add("sky", sky(kRuinsSky));
  out.sheet("bg_ruins_far", 2).add("temples", ruinsFar(), 0.5, farPivot);
  out.sheet("bg_ruins_near", 2).add("columns", ruinsNear());

  out.sheet("bg_dusk_sky", 2).add("sky", duskSky());
  out.sheet("bg_dusk_far", 2).add("crowns", duskFar(), 0.5, farPivot);
  out.sheet("bg_dusk_near", 2).add("branches", duskNear());
}

}  // namespace artgen

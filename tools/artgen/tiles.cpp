// Tilesets for the level editor: for each look (jungle, ruins, dusk) the
// ground, stone, planks, decoration and pit; and the boss arena.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

enum Open { kTop = 1, kLeft = 2, kRight = 4, kBottom = 8, kInnerTL = 16, kInnerTR = 32, kInnerBL = 64, kInnerBR = 128 };

// What the ground of a look is made of, and how its top is overgrown.
enum class Body { Dirt, Masonry, Bark };
enum class Cap { Grass, Moss, Leaves };

// The colours and materials of one look. Every look fills the same tile ids
// with the same roles and the same solid/one-way flags, so a level changes
// look by naming another tileset.
struct TileLook {
  const char* name;
  Body body;
  Cap cap;
  Color soil[3];     // dark, base, light grain of the ground's body
  Color pebble[2];   // stones set in the ground
  Color root;        // roots through the ground's underside
  Color green[4];    // the overgrowth on top, dark to light
  Color stone[4];    // cut stone, dark to light
  Color wood[5];     // planks and logs, dark to light
  Color nail;
  Color bloom[3];    // flowers and caps: two petals and a heart
  Color bone[2];     // the skull, light and shade; the light one tips the barbs
  Color pitDeep, pitWall, pitRoot;
};

const TileLook kJungle{"jungle", Body::Dirt, Cap::Grass,
                       {b0, b1, b2}, {k1, k2}, b3,
                       {g1, g2, g3, g4}, {k0, k1, k2, k3}, {b0, b1, b2, b3, b4}, k2,
                       {r2, y2, y3}, {k4, k3},
                       rgb(10, 22, 20), rgb(16, 34, 30), rgb(30, 46, 36)};

// Weathered temple stone under moss, the planks gone grey.
const TileLook kRuins{"ruins", Body::Masonry, Cap::Moss,
                      {rgb(62, 54, 58), rgb(122, 110, 98), rgb(158, 146, 124)}, {rgb(92, 84, 82), rgb(180, 170, 146)},
                      rgb(74, 66, 50),
                      {rgb(46, 82, 54), rgb(76, 118, 62), rgb(124, 158, 78), rgb(180, 200, 116)},
                      {rgb(40, 42, 56), rgb(72, 76, 94), rgb(108, 114, 130), rgb(152, 158, 170)},
                      {rgb(50, 42, 40), rgb(84, 72, 64), rgb(120, 106, 90), rgb(158, 142, 118), rgb(196, 182, 152)},
                      rgb(70, 150, 140),
                      {rgb(226, 132, 96), rgb(236, 214, 150), rgb(250, 244, 210)}, {rgb(236, 230, 210), rgb(170, 164, 150)},
                      rgb(16, 16, 24), rgb(30, 28, 38), rgb(48, 56, 46)};

// High in the canopy at sunset: the broad bark of the great branches, leaves
// caught by the low sun.
const TileLook kDusk{"dusk", Body::Bark, Cap::Leaves,
                     {rgb(46, 26, 36), rgb(94, 54, 54), rgb(132, 80, 66)}, {rgb(70, 44, 56), rgb(164, 108, 82)},
                     rgb(150, 96, 70),
                     {rgb(30, 56, 62), rgb(46, 90, 80), rgb(92, 132, 84), rgb(250, 176, 92)},
                     {rgb(38, 30, 52), rgb(70, 58, 86), rgb(106, 92, 120), rgb(156, 136, 156)},
                     {rgb(52, 30, 32), rgb(96, 58, 46), rgb(142, 92, 62), rgb(190, 134, 84), rgb(230, 182, 124)},
                     rgb(70, 58, 86),
                     {rgb(236, 108, 140), rgb(184, 130, 230), rgb(255, 226, 150)}, {rgb(244, 226, 216), rgb(176, 150, 156)},
                     rgb(18, 12, 28), rgb(32, 22, 44), rgb(56, 40, 58)};

// The ground's body. Dirt speckles are seeded by position within the tile
// only, and masonry and bark repeat every tile, so neighbouring tiles join
// without seams.
void body(Image& t, const TileLook& L, int variant) {
  t.rect(0, 0, 16, 16, L.soil[1]);
  Rng rng(1000 + uint64_t(variant) * 7919);
  if (L.body == Body::Dirt) {
    for (int k = 0; k < 14; ++k) {
      int x = rng.range(0, 15), y = rng.range(0, 15);
      t.set(x, y, k % 3 ? L.soil[0] : L.soil[2]);
    }
    for (int k = 0; k < variant % 3; ++k) {
      int x = rng.range(2, 12), y = rng.range(3, 12);
      t.rect(x, y, 3, 2, L.pebble[0]);
      t.hline(x, x + 2, y, L.pebble[1]);
    }
    return;
  }
  if (L.body == Body::Masonry) {
    // Two courses of blocks a tile, offset by half a block, each block lit
    // along its top and left.
    for (int row = 0; row < 2; ++row) {
      const int y = row * 8, joint = row ? 0 : 8;
      t.hline(0, 15, y, L.soil[2]);
      t.hline(0, 15, y + 7, L.soil[0]);
      t.vline((joint + 15) % 16, y, y + 6, L.soil[0]);
      t.vline(joint, y + 1, y + 6, L.soil[2]);
    }
    for (int k = 0; k < 5 + variant * 2; ++k) t.set(rng.range(1, 14), rng.range(1, 14), L.pebble[0]);
    if (variant % 3 == 1) {  // a crack across a block
      int x = rng.range(3, 9), y = rng.range(2, 4);
      t.line(x, y, x + 2, y + 3, L.soil[0]);
      t.line(x + 2, y + 3, x + 1, y + 5, L.soil[0]);
    }
    if (variant % 3 == 2) {  // a chipped corner showing the paler stone inside
      int x = rng.range(4, 10);
      t.rect(x, 9, 3, 2, L.pebble[1]);
      t.hline(x, x + 2, 11, L.soil[0]);
    }
    return;
  }
  // Bark: broken, wavy furrows along the branch, a paler ridge over each,
  // and a knot now and then. Every wave repeats each tile.
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 16; ++x) {
      const int y = r * 4 + 1 + iround(1.2 * fsin((x + r * 5) * 2 * kPi / 16));
      if ((x + r * 5) % 8 == 0) continue;
      t.set(x, y, L.soil[0]);
      if ((x + r * 3) % 4 == 0) t.set(x, y - 1, L.soil[2]);
    }
  for (int k = 0; k < 6; ++k) t.set(rng.range(0, 15), rng.range(0, 15), L.pebble[0]);
  if (variant % 3) {
    int x = rng.range(3, 10), y = rng.range(4, 10);
    t.ellipse(x + 1.5, y + 1, 2.5, 1.6, L.soil[0]);
    t.hline(x + 1, x + 2, y + 1, L.pebble[1]);
  }
}

void cap(Image& t, const TileLook& L, int open) {
  const Color* g = L.green;
  if (L.cap == Cap::Grass) {
    for (int x = 0; x < 16; ++x) {
      int depth = 4 + ((x * 7) % 5 == 0 ? 2 : 0) + ((x * 3) % 4 == 1 ? 1 : 0);
      t.vline(x, 0, depth, g[0]);
      t.vline(x, 0, depth - 2, g[1]);
      t.set(x, 0, g[2]);
      if (x % 3 == 0) t.set(x, 1, g[3]);
    }
  } else if (L.cap == Cap::Moss) {
    // A thin carpet of moss over the top course, dripping down in places.
    for (int x = 0; x < 16; ++x) {
      const int drip = (x * 11) % 7 == 0 ? 4 : ((x * 5) % 6 == 1 ? 2 : 0);
      t.vline(x, 0, 2 + drip, g[0]);
      t.vline(x, 0, 1 + drip / 2, g[1]);
      t.set(x, 0, x % 4 == 1 ? g[3] : g[2]);
    }
  } else {
    // Broad leaves laid over the branch, tips hanging down its side, their
    // upper rims caught by the low sun.
    t.rect(0, 0, 16, 2, g[1]);
    for (int k = 0; k < 4; ++k) {
      const int cx = k * 4 + 2, tip = 5 + (k % 2) * 2;
      t.triangle(Pt{cx - 3, 1}, Pt{cx + 3, 1}, Pt{cx, tip}, g[0]);
      t.triangle(Pt{cx - 2, 1}, Pt{cx + 2, 1}, Pt{cx, tip - 2}, g[1]);
      t.set(cx, 2, g[2]);
    }
    for (int x = 0; x < 16; ++x) t.set(x, 0, x % 4 < 2 ? g[3] : g[2]);
  }
  if (open & kLeft) t.vline(0, 0, 6, g[0]);
  if (open & kRight) t.vline(15, 0, 6, g[0]);
}

Image ground(const TileLook& L, int open, int variant) {
  Image t(16, 16);
  body(t, L, variant);
  const Color dark = L.soil[0];
  if (open & kLeft) { t.vline(0, 0, 15, dark); t.vline(1, 0, 15, dark); t.vline(2, 2, 13, L.soil[2]); }
  if (open & kRight) { t.vline(15, 0, 15, dark); t.vline(14, 0, 15, dark); }
  if (open & kBottom) {
    t.hline(0, 15, 15, dark);
    t.hline(0, 15, 14, dark);
    t.set(4, 15, clear);
    t.set(11, 15, clear);
  }
  if (open & kTop) cap(t, L, open);
  // Rounded outer corners.
  auto corner = [&](int cx, int cy, int sx, int sy) {
    t.put(cx, cy, clear);
    t.put(cx + sx, cy, clear);
    t.put(cx, cy + sy, clear);
  };
  if ((open & kTop) && (open & kLeft)) corner(0, 0, 1, 1);
  if ((open & kTop) && (open & kRight)) corner(15, 0, -1, 1);
  if ((open & kBottom) && (open & kLeft)) corner(0, 15, 1, -1);
  if ((open & kBottom) && (open & kRight)) corner(15, 15, -1, -1);
  // Inner corners: a lip of overgrowth where the ground above steps back.
  if (open & kInnerTL) { t.rect(0, 0, 3, 3, L.green[0]); t.set(0, 0, L.green[1]); }
  if (open & kInnerTR) { t.rect(13, 0, 3, 3, L.green[0]); t.set(15, 0, L.green[1]); }
  if (open & kInnerBL) { t.rect(0, 13, 2, 3, dark); }
  if (open & kInnerBR) { t.rect(14, 13, 2, 3, dark); }
  return t;
}

Image stone(const TileLook& L, int open, bool moss) {
  const Color* k = L.stone;
  Image t(16, 16);
  t.rect(0, 0, 16, 16, k[1]);
  for (int row = 0; row < 2; ++row) {
    int y = row * 8, off = row ? 4 : 0;
    t.hline(0, 15, y, k[0]);
    for (int x = off; x < 16; x += 8) t.vline(x, y, y + 7, k[0]);
    for (int x = off + 1; x < 16; x += 8) t.hline(x, std::min(15, x + 5), y + 1, k[2]);
  }
  if (open & kTop) { t.hline(0, 15, 0, k[3]); t.hline(0, 15, 1, k[2]); }
  if (open & kLeft) t.vline(0, 0, 15, k[0]);
  if (open & kRight) t.vline(15, 0, 15, k[0]);
  if (open & kBottom) t.hline(0, 15, 15, k[0]);
  if (moss)
    for (int x = 0; x < 16; ++x) t.vline(x, 0, 1 + (x * 5) % 3, x % 2 ? L.green[0] : L.green[1]);
  return t;
}

Image plank(const TileLook& L, int part) {
  const Color* w = L.wood;
  Image t(16, 16);
  if (part == 3) {  // support post under a plank floor
    t.rect(6, 0, 4, 16, w[1]);
    t.vline(6, 0, 15, w[2]);
    t.line(2, 0, 6, 5, w[0]);
    t.line(13, 0, 9, 5, w[0]);
    return t;
  }
  t.rect(0, 1, 16, 5, w[3]);
  t.hline(0, 15, 1, w[4]);
  t.hline(0, 15, 5, w[1]);
  t.hline(0, 15, 6, w[0]);
  for (int x = 3; x < 16; x += 6) t.vline(x, 2, 4, w[2]);
  if (part == 0) { t.vline(0, 1, 6, w[0]); t.put(0, 1, clear); }
  if (part == 2) { t.vline(15, 1, 6, w[0]); t.put(15, 1, clear); }
  t.set(part == 2 ? 12 : 2, 3, L.nail);
  return t;
}

Image decor(const TileLook& L, int kind) {
  const Color* g = L.green;
  const Color* w = L.wood;
  const Color* k = L.stone;
  Image t(16, 16);
  switch (kind) {
    case 0:  // spikes
      for (int i = 0; i < 4; ++i) t.triangle(Pt{i * 4, 15}, Pt{i * 4 + 3, 15}, Pt{i * 4 + 1, 6}, k3);
      for (int i = 0; i < 4; ++i) t.vline(i * 4 + 2, 9, 15, k2);
      t.hline(0, 15, 15, k1);
      return finish(t);
    case 1:  // bush
      blob(t, 5, 11, 5, 4.5, g[1], g[0], g[2]);
      blob(t, 11, 10, 5, 5.5, g[1], g[0], g[2]);
      t.set(8, 8, L.bloom[0]);
      return finish(t);
    case 2:  // flowers
      for (int i = 0; i < 3; ++i) {
        int x = 3 + i * 5;
        t.vline(x, 9 + i % 2, 15, g[0]);
        t.rect(x - 1, 8 + i % 2, 3, 1, i == 1 ? L.bloom[1] : L.bloom[0]);
        t.rect(x, 7 + i % 2, 1, 3, i == 1 ? L.bloom[1] : L.bloom[0]);
        t.set(x, 8 + i % 2, L.bloom[2]);
      }
      return t;
    case 3:  // hanging vine
      for (int y = 0; y < 16; ++y) {
        int x = 8 + iround(1.5 * fsin(y * 0.6));
        t.set(x, y, g[0]);
        if (y % 4 == 1) t.rect(x + 1, y, 2, 2, g[1]);
        if (y % 4 == 3) t.rect(x - 2, y, 2, 2, g[2]);
      }
      return t;
    case 4:  // hanging leaves
      for (int i = 0; i < 4; ++i)
        t.triangle(Pt{i * 4, 0}, Pt{i * 4 + 4, 0}, Pt{i * 4 + 2, 5 + (i * 3) % 5}, i % 2 ? g[0] : g[1]);
      return t;
    case 5:  // grass tuft
      for (int i = 0; i < 7; ++i) t.line(3 + i * 2, 15, 2 + i * 2 + (i % 3), 10 - (i % 2) * 2, i % 2 ? g[1] : g[2]);
      return t;
    case 6:
      if (L.body == Body::Masonry) {  // a clay urn left by the temple's builders
        t.ellipse(8, 11.5, 4.5, 4, w[2]);
        t.rect(6, 5, 4, 3, w[2]);
        t.hline(5, 10, 5, w[3]);
        t.hline(4, 12, 10, w[3]);
        t.hline(5, 11, 13, w[1]);
        return finish(t);
      }
      t.rect(7, 10, 2, 6, b4);  // mushroom
      t.ellipse(8, 9.5, 5, 3, L.body == Body::Bark ? t1 : r1);
      t.set(6, 8, L.body == Body::Bark ? t3 : k4);
      t.set(10, 9, L.body == Body::Bark ? t3 : k4);
      return finish(t);
    case 7:  // arrow sign
      t.rect(7, 8, 2, 8, w[1]);
      t.polygon({{2, 3}, {11, 3}, {14, 6}, {11, 9}, {2, 9}}, w[3]);
      t.hline(4, 10, 6, w[1]);
      return finish(t);
    case 8:  // skull
      t.circle(8, 11, 4, L.bone[0]);
      t.rect(6, 11, 2, 2, ink);
      t.rect(9, 11, 2, 2, ink);
      t.hline(7, 9, 15, L.bone[1]);
      return finish(t);
    case 9:  // rock
      blob(t, 8, 12, 6, 4, k[2], k[1], k[3]);
      return finish(t);
    case 10:
      if (L.body == Body::Masonry) {  // a fallen column drum, fluted
        t.rect(1, 8, 14, 7, L.soil[1]);
        for (int x = 3; x < 14; x += 3) t.vline(x, 9, 14, L.soil[0]);
        t.hline(1, 14, 8, L.soil[2]);
        t.set(12, 9, L.green[1]);
        t.rect(1, 8, 3, 2, L.green[0]);
        return finish(t);
      }
      t.rect(1, 9, 14, 6, w[2]);  // fallen log
      t.hline(1, 14, 9, w[3]);
      t.ellipse(14, 12, 2, 3, w[4]);
      t.set(14, 12, w[1]);
      return finish(t);
    default:  // fern
      for (int i = -3; i <= 3; ++i) t.line(8, 15, 8 + i * 2, 8 + std::abs(i), g[1]);
      return t;
  }
}

// The inside of a pit: a shaft darkening to the bottom, so that a gap in the
// ground reads as a drop and not as a bush to land on. Row 0 is the upper,
// fading tile, row 1 the dark one below it.
Image pitShade(const TileLook& L, int row) {
  Image t(16, 16);
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double depth = row == 0 ? (y + 1) / 17.0 : 1.0;
      if (depth * 16 > m[y % 4][x % 4] + 0.5) t.put(x, y, (x + y * 3 + row) % 11 == 0 ? L.pitWall : L.pitDeep);
    }
  for (int k = 0; k < 2; ++k) t.line(3 + k * 8, row * 4, 5 + k * 7, 15, L.pitRoot);  // hanging roots
  return t;
}

// Thorns at the bottom of a pit: a solid bed of pale barbs that says "deadly".
Image thorns(const TileLook& L) {
  Image t(16, 16);
  t.rect(0, 9, 16, 7, L.pitDeep);
  for (int k = 0; k < 4; ++k) {
    const int x = k * 4 + 1, h = (k % 2) ? 7 : 9;
    t.polygon({{x - 1, 15}, {x + 1, 15 - h}, {x + 3, 15}}, L.stone[2]);
    t.line(x + 1, 15 - h, x + 1, 13, L.bone[0]);
  }
  t.hline(0, 15, 15, ink);
  return finish(t);
}

Image groundTileOf(const TileLook& L, int column, int row) {
  static const int masks[3][8] = {
      {kTop | kLeft, kTop, kTop | kRight, kTop | kLeft | kRight, kTop | kLeft | kBottom, kTop | kBottom,
       kTop | kRight | kBottom, kTop | kLeft | kRight | kBottom},
      {kLeft, 0, kRight, kLeft | kRight, kInnerTL, kInnerTR, 0, 0},
      {kBottom | kLeft, kBottom, kBottom | kRight, kLeft | kRight | kBottom, kInnerBL, kInnerBR, 0, 0},
  };
  int variant = (row == 1 && column >= 6) ? column - 5 : (row == 2 && column >= 6 ? column - 3 : 0);
  Image t = ground(L, masks[row][column], variant);
  if (row == 2 && column == 6) {  // roots
    for (int k = 0; k < 3; ++k) t.line(3 + k * 5, 0, 1 + k * 6, 15, L.root);
  }
  return t;
}

// One look's tileset: ground, stone, planks, the hidden wall's face, decoration,
// the pit's shaft and its thorns, always at the same ids.
Tileset lookTileset(const TileLook& L) {
  Tileset j{L.name, Image(128, 112), 8, {}};
  auto place = [&](int id, const Image& img, bool solid, bool oneWay) {
    j.image.blit(img, (id % 8) * 16, (id / 8) * 16);
    if (solid) j.props[id]["solid"] = true;
    if (oneWay) j.props[id]["oneWay"] = true;
  };
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 8; ++c) place(row * 8 + c, groundTileOf(L, c, row), true, false);
  const int stoneMasks[8] = {kTop | kLeft, kTop, kTop | kRight, kTop | kLeft | kRight | kBottom, kLeft, 0, kRight,
                             kBottom};
  for (int c = 0; c < 8; ++c) place(24 + c, stone(L, stoneMasks[c], c == 1 || c == 3), true, false);
  for (int c = 0; c < 4; ++c) place(32 + c, plank(L, c), false, c < 3);
  place(36, groundTileOf(L, 1, 1), true, false);  // the hidden wall's face, matching the ground
  for (int k = 0; k < 11; ++k) place(37 + k, decor(L, k), false, false);
  place(48, pitShade(L, 0), false, false);
  place(49, pitShade(L, 1), false, false);
  place(50, thorns(L), true, false);
  return j;
}

Image arena(int kind) {
  Image t(16, 16);
  Color a0 = rgb(36, 30, 56), a1 = rgb(62, 52, 88), a2 = rgb(92, 80, 120), a3 = rgb(130, 118, 156);
  t.rect(0, 0, 16, 16, a1);
  for (int row = 0; row < 4; ++row) {
    int y = row * 4, off = (row % 2) * 4;
    t.hline(0, 15, y, a0);
    for (int x = off; x < 16; x += 8) t.vline(x, y, y + 3, a0);
    t.hline(off + 1, std::min(15, off + 6), y + 1, a2);
  }
  switch (kind) {
    case 0: case 1: case 2:  // floor top, left, right
      t.rect(0, 0, 16, 3, a3);
      t.hline(0, 15, 3, a0);
      for (int x = 1; x < 16; x += 5) t.set(x, 1, k4);
      if (kind == 1) t.vline(0, 0, 15, a0);
      if (kind == 2) t.vline(15, 0, 15, a0);
      break;
    case 4:  // rune stone
      t.rect(4, 4, 8, 8, a0);
      t.line(5, 10, 8, 5, t2);
      t.line(8, 5, 11, 10, t2);
      t.hline(6, 10, 8, t3);
      break;
    case 5: case 6: case 7:  // pillar top, shaft, base
      t.rect(0, 0, 16, 16, a0);
      t.rect(3, 0, 10, 16, a2);
      t.vline(4, 0, 15, a3);
      t.vline(12, 0, 15, a1);
      if (kind == 5) { t.rect(1, 0, 14, 4, a3); t.hline(1, 14, 4, a0); }
      if (kind == 7) { t.rect(1, 12, 14, 4, a3); t.hline(1, 14, 11, a0); }
      break;
    case 8:  // dark wall
      t.tint(a0, 0.5);
      break;
    case 9:  // cracked
      t.line(3, 0, 7, 8, a0);
      t.line(7, 8, 5, 15, a0);
      t.line(7, 8, 13, 11, a0);
      break;
    default:
      break;
  }
  return t;
}

}  // namespace

Image groundTile(int column, int row) { return groundTileOf(kJungle, column, row); }

void makeTiles(Output& out) {
  for (const TileLook* look : {&kJungle, &kRuins, &kDusk}) out.tilesets.push_back(lookTileset(*look));

  Tileset a{"arena", Image(128, 32), 8, {}};
  for (int k = 0; k < 16; ++k) {
    a.image.blit(arena(k < 10 ? k : 3), (k % 8) * 16, (k / 8) * 16);
    if (k < 10) a.props[k]["solid"] = true;
  }
  // The last tiles of the arena set: chains and a torch, for decoration.
  Image chain(16, 16), torch(16, 16);
  for (int y = 0; y < 16; y += 4) chain.frame(7, y, 3, 4, k2);
  torch.rect(7, 8, 2, 8, b1);
  torch.ellipse(8, 6, 2.5, 3.5, o1);
  torch.ellipse(8, 7, 1.5, 2, y2);
  for (int x = 96; x < 128; ++x)
    for (int y = 16; y < 32; ++y) a.image.put(x, y, clear);
  a.image.blit(chain, 96, 16);
  a.image.blit(finish(torch), 112, 16);
  for (int k = 10; k < 14; ++k) a.props[k]["solid"] = true;
  out.tilesets.push_back(a);
}

}  // namespace artgen

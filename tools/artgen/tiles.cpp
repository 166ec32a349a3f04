// Tilesets for the level editor: jungle ground, stone, planks, decoration,
// and the boss arena.
#include <cmath>

#include "assets.hpp"
#include "figure.hpp"

namespace artgen {
namespace {
using namespace pal;

enum Open { kTop = 1, kLeft = 2, kRight = 4, kBottom = 8, kInnerTL = 16, kInnerTR = 32, kInnerBL = 64, kInnerBR = 128 };

// Dirt speckles are seeded by position within the tile only, so neighbouring
// tiles join without seams.
void dirt(Image& t, int variant) {
  t.rect(0, 0, 16, 16, b1);
  Rng rng(1000 + uint64_t(variant) * 7919);
  for (int k = 0; k < 14; ++k) {
    int x = rng.range(0, 15), y = rng.range(0, 15);
    t.set(x, y, k % 3 ? b0 : b2);
  }
  for (int k = 0; k < variant % 3; ++k) {
    int x = rng.range(2, 12), y = rng.range(3, 12);
    t.rect(x, y, 3, 2, k1);
    t.hline(x, x + 2, y, k2);
  }
}

void grassCap(Image& t, int open) {
  for (int x = 0; x < 16; ++x) {
    int depth = 4 + ((x * 7) % 5 == 0 ? 2 : 0) + ((x * 3) % 4 == 1 ? 1 : 0);
    t.vline(x, 0, depth, g1);
    t.vline(x, 0, depth - 2, g2);
    t.set(x, 0, g3);
    if (x % 3 == 0) t.set(x, 1, g4);
  }
  if (open & kLeft) t.vline(0, 0, 6, g1);
  if (open & kRight) t.vline(15, 0, 6, g1);
}

Image ground(int open, int variant) {
  Image t(16, 16);
  dirt(t, variant);
  if (open & kLeft) { t.vline(0, 0, 15, b0); t.vline(1, 0, 15, b0); t.vline(2, 2, 13, b2); }
  if (open & kRight) { t.vline(15, 0, 15, b0); t.vline(14, 0, 15, b0); }
  if (open & kBottom) {
    t.hline(0, 15, 15, b0);
    t.hline(0, 15, 14, b0);
    t.set(4, 15, clear);
    t.set(11, 15, clear);
  }
  if (open & kTop) grassCap(t, open);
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
  // Inner corners: a lip of grass where the ground above steps back.
  if (open & kInnerTL) { t.rect(0, 0, 3, 3, g1); t.set(0, 0, g2); }
  if (open & kInnerTR) { t.rect(13, 0, 3, 3, g1); t.set(15, 0, g2); }
  if (open & kInnerBL) { t.rect(0, 13, 2, 3, b0); }
  if (open & kInnerBR) { t.rect(14, 13, 2, 3, b0); }
  return t;
}

Image stone(int open, bool moss) {
  Image t(16, 16);
  t.rect(0, 0, 16, 16, k1);
  for (int row = 0; row < 2; ++row) {
    int y = row * 8, off = row ? 4 : 0;
    t.hline(0, 15, y, k0);
    for (int x = off; x < 16; x += 8) t.vline(x, y, y + 7, k0);
    for (int x = off + 1; x < 16; x += 8) t.hline(x, std::min(15, x + 5), y + 1, k2);
  }
  if (open & kTop) { t.hline(0, 15, 0, k3); t.hline(0, 15, 1, k2); }
  if (open & kLeft) t.vline(0, 0, 15, k0);
  if (open & kRight) t.vline(15, 0, 15, k0);
  if (open & kBottom) t.hline(0, 15, 15, k0);
  if (moss)
    for (int x = 0; x < 16; ++x) t.vline(x, 0, 1 + (x * 5) % 3, x % 2 ? g1 : g2);
  return t;
}

Image plank(int part) {
  Image t(16, 16);
  if (part == 3) {  // support post under a plank floor
    t.rect(6, 0, 4, 16, b1);
    t.vline(6, 0, 15, b2);
    t.line(2, 0, 6, 5, b0);
    t.line(13, 0, 9, 5, b0);
    return t;
  }
  t.rect(0, 1, 16, 5, b3);
  t.hline(0, 15, 1, b4);
  t.hline(0, 15, 5, b1);
  t.hline(0, 15, 6, b0);
  for (int x = 3; x < 16; x += 6) t.vline(x, 2, 4, b2);
  if (part == 0) { t.vline(0, 1, 6, b0); t.put(0, 1, clear); }
  if (part == 2) { t.vline(15, 1, 6, b0); t.put(15, 1, clear); }
  t.set(part == 2 ? 12 : 2, 3, k2);  // nail
  return t;
}

Image decor(int kind) {
  Image t(16, 16);
  switch (kind) {
    case 0:  // spikes
      for (int k = 0; k < 4; ++k) t.triangle(Pt{k * 4, 15}, Pt{k * 4 + 3, 15}, Pt{k * 4 + 1, 6}, k3);
      for (int k = 0; k < 4; ++k) t.vline(k * 4 + 2, 9, 15, k2);
      t.hline(0, 15, 15, k1);
      return finish(t);
    case 1:  // bush
      blob(t, 5, 11, 5, 4.5, g2, g1, g3);
      blob(t, 11, 10, 5, 5.5, g2, g1, g3);
      t.set(8, 8, r2);
      return finish(t);
    case 2:  // flowers
      for (int k = 0; k < 3; ++k) {
        int x = 3 + k * 5;
        t.vline(x, 9 + k % 2, 15, g1);
        t.rect(x - 1, 8 + k % 2, 3, 1, k == 1 ? y2 : r2);
        t.rect(x, 7 + k % 2, 1, 3, k == 1 ? y2 : r2);
        t.set(x, 8 + k % 2, y3);
      }
      return t;
    case 3:  // hanging vine
      for (int y = 0; y < 16; ++y) {
        int x = 8 + iround(1.5 * fsin(y * 0.6));
        t.set(x, y, g1);
        if (y % 4 == 1) t.rect(x + 1, y, 2, 2, g2);
        if (y % 4 == 3) t.rect(x - 2, y, 2, 2, g3);
      }
      return t;
    case 4:  // hanging leaves
      for (int k = 0; k < 4; ++k)
        t.triangle(Pt{k * 4, 0}, Pt{k * 4 + 4, 0}, Pt{k * 4 + 2, 5 + (k * 3) % 5}, k % 2 ? g1 : g2);
      return t;
    case 5:  // grass tuft
      for (int k = 0; k < 7; ++k) t.line(3 + k * 2, 15, 2 + k * 2 + (k % 3), 10 - (k % 2) * 2, k % 2 ? g2 : g3);
      return t;
    case 6:  // mushroom
      t.rect(7, 10, 2, 6, b4);
      t.ellipse(8, 9.5, 5, 3, r1);
      t.set(6, 8, k4);
      t.set(10, 9, k4);
      return finish(t);
    case 7:  // arrow sign
      t.rect(7, 8, 2, 8, b1);
      t.polygon({{2, 3}, {11, 3}, {14, 6}, {11, 9}, {2, 9}}, b3);
      t.hline(4, 10, 6, b1);
      return finish(t);
    case 8:  // skull
      t.circle(8, 11, 4, k4);
      t.rect(6, 11, 2, 2, ink);
      t.rect(9, 11, 2, 2, ink);
      t.hline(7, 9, 15, k3);
      return finish(t);
    case 9:  // rock
      blob(t, 8, 12, 6, 4, k2, k1, k3);
      return finish(t);
    case 10:  // fallen log
      t.rect(1, 9, 14, 6, b2);
      t.hline(1, 14, 9, b3);
      t.ellipse(14, 12, 2, 3, b4);
      t.set(14, 12, b1);
      return finish(t);
    default:  // fern
      for (int k = -3; k <= 3; ++k) t.line(8, 15, 8 + k * 2, 8 + std::abs(k), g2);
      return t;
  }
}

// The inside of a pit: a shaft darkening to the bottom, so that a gap in the
// ground reads as a drop and not as a bush to land on. Row 0 is the upper,
// fading tile, row 1 the dark one below it.
Image pitShade(int row) {
  Image t(16, 16);
  const Color deep = rgb(10, 22, 20), wall = rgb(16, 34, 30);
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double depth = row == 0 ? (y + 1) / 17.0 : 1.0;
      if (depth * 16 > m[y % 4][x % 4] + 0.5) t.put(x, y, (x + y * 3 + row) % 11 == 0 ? wall : deep);
    }
  for (int k = 0; k < 2; ++k) t.line(3 + k * 8, row * 4, 5 + k * 7, 15, rgb(30, 46, 36));  // hanging roots
  return t;
}

// Thorns at the bottom of a pit: a solid bed of pale barbs that says "deadly".
Image thorns() {
  Image t(16, 16);
  t.rect(0, 9, 16, 7, rgb(10, 22, 20));
  for (int k = 0; k < 4; ++k) {
    const int x = k * 4 + 1, h = (k % 2) ? 7 : 9;
    t.polygon({{x - 1, 15}, {x + 1, 15 - h}, {x + 3, 15}}, k2);
    t.line(x + 1, 15 - h, x + 1, 13, k4);
  }
  t.hline(0, 15, 15, ink);
  return finish(t);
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

Image groundTile(int column, int row) {
  static const int masks[3][8] = {
      {kTop | kLeft, kTop, kTop | kRight, kTop | kLeft | kRight, kTop | kLeft | kBottom, kTop | kBottom,
       kTop | kRight | kBottom, kTop | kLeft | kRight | kBottom},
      {kLeft, 0, kRight, kLeft | kRight, kInnerTL, kInnerTR, 0, 0},
      {kBottom | kLeft, kBottom, kBottom | kRight, kLeft | kRight | kBottom, kInnerBL, kInnerBR, 0, 0},
  };
  int variant = (row == 1 && column >= 6) ? column - 5 : (row == 2 && column >= 6 ? column - 3 : 0);
  Image t = ground(masks[row][column], variant);
  if (row == 2 && column == 6) {  // roots
    for (int k = 0; k < 3; ++k) t.line(3 + k * 5, 0, 1 + k * 6, 15, b3);
  }
  return t;
}

void makeTiles(Output& out) {
  Tileset j{"jungle", Image(128, 112), 8, {}};
  auto place = [&](int id, const Image& img, bool solid, bool oneWay) {
    j.image.blit(img, (id % 8) * 16, (id / 8) * 16);
    if (solid) j.props[id]["solid"] = true;
    if (oneWay) j.props[id]["oneWay"] = true;
  };
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 8; ++c) place(row * 8 + c, groundTile(c, row), true, false);
  const int stoneMasks[8] = {kTop | kLeft, kTop, kTop | kRight, kTop | kLeft | kRight | kBottom, kLeft, 0, kRight,
                             kBottom};
  for (int c = 0; c < 8; ++c) place(24 + c, stone(stoneMasks[c], c == 1 || c == 3), true, false);
  for (int c = 0; c < 4; ++c) place(32 + c, plank(c), false, c < 3);
  place(36, groundTile(1, 1), true, false);  // the hidden wall's face, matching the ground
  for (int k = 0; k < 11; ++k) place(37 + k, decor(k), false, false);
  place(48, pitShade(0), false, false);
  place(49, pitShade(1), false, false);
  place(50, thorns(), true, false);
  out.tilesets.push_back(j);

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

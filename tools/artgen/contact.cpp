// The contact sheet: every sprite of every sheet, enlarged and labelled, on
// one picture that a person can look over to judge the set.
#include <algorithm>

#include "assets.hpp"

namespace artgen {
namespace {

constexpr int kSheetWidth = 1800, kGap = 10, kLabelScale = 2;
const Color kBack = rgb(58, 62, 74), kBackAlt = rgb(66, 70, 84), kLabel = rgb(230, 230, 220),
            kTitle = rgb(255, 214, 110);

struct Cell {
  const Frame* frame;
  const Image* image;
  std::string label;
  int scale, x, y, w, h;
};

const Image* findFrame(const Output& out, const std::string& sheet, const std::string& frame) {
  for (const Sheet& s : out.sheets)
    if (s.name == sheet)
      for (const Frame& f : s.frames)
        if (f.name == frame) return &f.image;
  return nullptr;
}

const Image* firstFrame(const Output& out, const std::string& sheet) {
  for (const Sheet& s : out.sheets)
    if (s.name == sheet && !s.frames.empty()) return &s.frames.front().image;
  return nullptr;
}

// A made-up moment of play in one look, so the set can be judged together,
// not only piece by piece.
Image mockup(const Output& out, const std::string& look) {
  Image m(320, 180);
  auto put = [&](const std::string& sheet, const std::string& frame, int x, int y, bool flip = false) {
    if (const Image* img = findFrame(out, sheet, frame)) m.blit(*img, x, y, flip);
  };
  // The jungle's layers are the first ones, named without their look.
  const std::string bg = look == kLooks[0] ? "bg_" : "bg_" + look + "_";
  const int layerY[3] = {0, 56, 84};
  for (int i = 0; i < 3; ++i)
    if (const Image* img = firstFrame(out, bg + (i == 0 ? "sky" : i == 1 ? "far" : "near"))) m.blit(*img, 0, layerY[i]);
  const Tileset* tiles = nullptr;
  for (const Tileset& t : out.tilesets)
    if (t.name == look) tiles = &t;
  if (tiles) {
    auto tile = [&](int id, int tx, int ty) {
      m.blit(tiles->image.crop((id % 8) * 16, (id / 8) * 16, 16, 16), tx * 16, ty * 16);
    };
    for (int x = 0; x < 20; ++x) {
      int top = x < 13 ? 9 : 8;
      tile(x == 13 ? 0 : 1, x, top);
      for (int y = top + 1; y < 12; ++y) tile(x == 13 && y == 9 ? 12 : 9, x, y);
    }
    for (int x = 4; x < 8; ++x) tile(x == 4 ? 32 : (x == 7 ? 34 : 33), x, 5);
    tile(38, 9, 8);
    tile(42, 15, 7);
    tile(44, 2, 8);
  }
  put("objects", "checkpoint_on_1", 18, 112);
  put("objects", "box", 176, 128);
  put("hero", "run_2", 52, 114);
  put("effects", "impact_1", 86, 118);
  put("snake", "attack_1", 96, 130);
  put("monkey", "attack_2", 76, 58);
  put("toucan", "idle_1", 150, 40, true);
  put("armadillo", "walk_1", 236, 116);
  put("objects", "level_end_2", 284, 88);
  for (int i = 0; i < 4; ++i) put("pickups", "coin_" + std::to_string(i), 120 + i * 14, 96);
  put("pickups", "potion_life", 210, 100);
  put("ui", "life_3", 4, 4);
  put("ui", "mana_5", 4, 16);
  put("ui", "coin_icon", 290, 4);
  drawText(m, 304, 8, "12", rgb(255, 255, 255));
  return m;
}

}  // namespace

Image makeContactSheet(const Output& out) {
  std::vector<Cell> cells;
  std::vector<std::pair<std::string, int>> titles;  // text, y
  int y = kGap;
  std::vector<std::pair<Image, int>> scenes;  // a moment of play in each look, and its y
  for (const char* look : kLooks) {
    titles.push_back({std::string("a moment of play: ") + look + " (3x)", y});
    scenes.push_back({mockup(out, look), y + 5 * 3 + kGap});
    y = scenes.back().second + scenes.back().first.height() * 3 + 2 * kGap;
  }
  auto layout = [&](const std::string& title, std::vector<Cell> group) {
    titles.push_back({title, y});
    y += 5 * 3 + kGap;
    int x = kGap, rowH = 0;
    for (Cell& c : group) {
      int w = std::max(c.image->width() * c.scale, textWidth(c.label, kLabelScale));
      int h = c.image->height() * c.scale + 5 * kLabelScale + 4;
      if (x + w > kSheetWidth - kGap && x > kGap) {
        x = kGap;
        y += rowH + kGap;
        rowH = 0;
      }
      c.x = x;
      c.y = y;
      c.w = w;
      c.h = h;
      x += w + kGap;
      rowH = std::max(rowH, h);
      cells.push_back(c);
    }
    y += rowH + 2 * kGap;
  };
  for (const Sheet& s : out.sheets) {
    std::vector<Cell> group;
    for (const Frame& f : s.frames) group.push_back(Cell{&f, &f.image, f.name, s.contactScale, 0, 0, 0, 0});
    layout("sprites/" + s.name, group);
  }
  for (const Tileset& t : out.tilesets)
    layout("tilesets/" + t.name, {Cell{nullptr, &t.image, t.name + ".png", 4, 0, 0, 0, 0}});

  Image sheet(kSheetWidth, y);
  sheet.fill(kBack);
  // A soft checker behind the sprites shows where they are transparent.
  for (int j = 0; j < sheet.height(); j += 8)
    for (int i = (j / 8) % 2 * 8; i < sheet.width(); i += 16) sheet.rect(i, j, 8, 8, kBackAlt);
  for (const auto& [scene, sceneY] : scenes) sheet.blitScaled(scene, kGap, sceneY, 3);
  for (auto& [text, ty] : titles) drawText(sheet, kGap, ty, text, kTitle, 3);
  for (const Cell& c : cells) {
    sheet.blitScaled(*c.image, c.x, c.y, c.scale);
    drawText(sheet, c.x, c.y + c.image->height() * c.scale + 3, c.label, kLabel, kLabelScale);
  }
  return sheet;
}

}  // namespace artgen

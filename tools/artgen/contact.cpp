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

}  // namespace

Image makeContactSheet(const Output& out) {
  std::vector<Cell> cells;
  std::vector<std::pair<std::string, int>> titles;  // text, y
  int y = kGap;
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
  for (auto& [text, ty] : titles) drawText(sheet, kGap, ty, text, kTitle, 3);
  for (const Cell& c : cells) {
    sheet.blitScaled(*c.image, c.x, c.y, c.scale);
    drawText(sheet, c.x, c.y + c.image->height() * c.scale + 3, c.label, kLabel, kLabelScale);
  }
  return sheet;
}

}  // namespace artgen

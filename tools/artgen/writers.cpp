/*
 * Turns a finished Output into files on disk, and checks a committed tree of such files against a
 * freshly made one. For writing, each sheet is laid out by pack, and the same rectangles then
 * drive both the PNG and the JSON beside it, so the two must come from one PackedSheet. Write
 * errors go to stderr and are gathered into one bool instead of being thrown. For checking, both
 * trees are listed as relative paths, then PNGs are compared by decoded pixels and other files
 * byte for byte.
 */
#include "writers.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace artgen {

// Top-level files and folders that compareTrees covers; output placed outside them is not
// compared. The closing nullptr ends the loop in listGenerated, so it must stay last.
const char* const kGeneratedEntries[] = {"sprites", "tilesets", "anim", "sounds", "music", "icons", "fonts", "contact_sheet.png",
                                         nullptr};

namespace {

// "run_3" belongs to the animation "run"; "box_hit" is an image of its own.
std::string animName(const std::string& frame) {
  auto us = frame.rfind('_');
  // A name ending in the underscore itself is kept whole. Without the second test the digit loop
  // would have nothing to reject and "run_" would become "run".
  if (us == std::string::npos || us + 1 == frame.size()) return frame;
  for (size_t i = us + 1; i < frame.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(frame[i]))) return frame;
  return frame.substr(0, us);
}

bool writeText(const fs::path& file, const std::string& text) {
  std::ofstream f(file, std::ios::binary);
  f << text;
  // Closing flushes what is still buffered, so a disk that fills up at the last moment shows in
  // the stream state tested next.
  f.close();
  if (!f) std::cerr << "artgen: cannot write " << file << "\n";
  return bool(f);
}

// Builds the whole file in memory, header first, then hands it to writeText. The bytes are pushed
// low end first by hand, so the result does not depend on the machine's byte order.
bool writeWav(const fs::path& file, const std::vector<int16_t>& s) {
  auto le32 = [](std::string& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto le16 = [](std::string& o, uint16_t v) {
    o.push_back(char(v & 0xFF));
    o.push_back(char(v >> 8));
  };
  const uint32_t rate = 44100, bytes = uint32_t(s.size() * 2);
  std::string o = "RIFF";
  // The RIFF size leaves out the 8 bytes before its end: 4 for "WAVE", 24 for the fmt chunk and 8
  // for the data header make 36, plus the samples.
  le32(o, 36 + bytes);
  o += "WAVEfmt ";
  le32(o, 16);
  le16(o, 1);  // PCM
  le16(o, 1);  // mono
  le32(o, rate);
  // Bytes per second: 44100 samples of 2 bytes are 88200. The next two fields are bytes per sample
  // frame and bits per sample.
  le32(o, rate * 2);
  le16(o, 2);
  le16(o, 16);
  o += "data";
  le32(o, bytes);
  for (int16_t v : s) le16(o, uint16_t(v));
  return writeText(file, o);
}

// Two levels of indentation, then one compact line per entry: readable in a
// diff, and small.
std::string dumpTwoLevel(const Json& j) {
  std::string o = "{\n";
  size_t i = 0;
  for (const auto& [key, value] : j.items()) {
    o += " " + Json(key).dump() + ": ";
    if (value.is_object() && !value.empty()) {
      o += "{\n";
      size_t k = 0;
      for (const auto& [k2, v2] : value.items())
        o += "  " + Json(k2).dump() + ": " + v2.dump() + (++k < value.size() ? ",\n" : "\n");
      o += " }";
    } else if (value.is_array() && !value.empty()) {
      o += "[\n";
      for (size_t k = 0; k < value.size(); ++k) o += "  " + value[k].dump() + (k + 1 < value.size() ? ",\n" : "\n");
      o += " ]";
    } else {
      o += value.dump();
    }
    o += ++i < j.size() ? ",\n" : "\n";
  }
  return o + "}\n";
}

// Relies on packed.rects having the same order and length as sheet.frames. Frames are keyed by
// name, so a repeated name would keep only the last rectangle.
Json sheetJson(const Sheet& sheet, const PackedSheet& packed) {
  Json frames = Json::object();
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const Frame& f = sheet.frames[i];
    const auto& r = packed.rects[i];
    frames[f.name] = Json{{"rect", {r[0], r[1], r[2], r[3]}}, {"pivot", {f.pivotX, f.pivotY}}};
  }
  return Json{{"image", sheet.name + ".png"}, {"pixelsPerUnit", 16}, {"frames", frames}};
}

nlohmann::json tilesetJson(const Tileset& t) {
  // Tiled writes its keys in alphabetical order; nlohmann::json sorts too.
  nlohmann::json tiles = nlohmann::json::array();
  for (const auto& [id, props] : t.props) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, value] : props) list.push_back({{"name", name}, {"type", "bool"}, {"value", value}});
    tiles.push_back({{"id", id}, {"properties", list}});
  }
  // Whole tiles only: an image 40 pixels high counts as 2 rows.
  const int rows = t.image.height() / 16;
  return {{"columns", t.columns},     {"image", t.name + ".png"},   {"imageheight", t.image.height()},
          {"imagewidth", t.image.width()}, {"margin", 0},           {"name", t.name},
          {"spacing", 0},             {"tilecount", t.columns * rows}, {"tiledversion", "1.8.2"},
          {"tileheight", 16},         {"tiles", tiles},             {"tilewidth", 16},
          {"type", "tileset"},        {"version", "1.8"}};
}

// Decodes a PNG to RGBA rows; empty on failure.
bool loadRgba(const fs::path& file, int& w, int& h, std::vector<uint8_t>& px) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return false;
  // Whatever the PNG's own format, this gives bytes in the order R, G, B, A, which the alpha test
  // at px[i + 3] depends on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  w = s->w;
  h = s->h;
  px.resize(size_t(w) * size_t(h) * 4);
  // Rows are copied one at a time because a surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::copy_n(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), size_t(w) * 4,
                px.begin() + long(size_t(y) * size_t(w) * 4));
  SDL_FreeSurface(s);
  // Fully transparent pixels compare equal whatever colour they carry.
  for (size_t i = 0; i < px.size(); i += 4)
    if (px[i + 3] == 0) px[i] = px[i + 1] = px[i + 2] = 0;
  return true;
}

std::string readBytes(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Paths are relative to root with forward slashes, so lists from two different roots can be
// matched directly. An entry that does not exist adds nothing.
std::set<std::string> listGenerated(const fs::path& root) {
  std::set<std::string> out;
  for (int i = 0; kGeneratedEntries[i]; ++i) {
    fs::path p = root / kGeneratedEntries[i];
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) {
      out.insert(kGeneratedEntries[i]);
    } else if (fs::is_directory(p, ec)) {
      for (auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    }
  }
  return out;
}

}  // namespace

PackedSheet pack(const Sheet& sheet) {
  // Each animation starts a new row, so a sheet reads like a storyboard.
  const int spacing = 1;
  int maxW = 0;
  for (auto& f : sheet.frames) maxW = std::max(maxW, f.image.width());
  // Never narrower than the widest frame, so every frame fits on a row of its own.
  int rowLimit = std::max(maxW, 512);
  int widest = 0, x = 0, y = 0, rowH = 0;
  std::vector<std::array<int, 4>> rects;
  std::string prev;
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const Frame& f = sheet.frames[i];
    std::string anim = animName(f.name);
    // Two 300-pixel frames of one animation need 300 + 1 + 300 = 601, over a limit of 512, so the
    // second one wraps. The exception below needs both this frame and the one before it to be
    // without a number suffix.
    bool newRow = i > 0 && (anim != prev || x + f.image.width() > rowLimit);
    // Single images with short rows share a row.
    if (newRow && anim != prev && f.name == anim && x + f.image.width() <= rowLimit &&
        sheet.frames[i - 1].name == prev)
      newRow = false;
    if (newRow) {
      // rowH is the tallest image of the row just finished, so nothing on the new row can overlap
      // it.
      y += rowH + spacing;
      x = 0;
      rowH = 0;
    }
    rects.push_back({x, y, f.image.width(), f.image.height()});
    x += f.image.width() + spacing;
    // x already includes the gap after this frame; taking it off keeps an empty column from the
    // right edge.
    widest = std::max(widest, x - spacing);
    rowH = std::max(rowH, f.image.height());
    prev = anim;
  }
  PackedSheet out;
  // The size is known only after the layout loop, hence the second pass to draw. A sheet with no
  // frames still gives a 1x1 image.
  out.image = Image(std::max(widest, 1), std::max(y + rowH, 1));
  for (size_t i = 0; i < sheet.frames.size(); ++i) out.image.blit(sheet.frames[i].image, rects[i][0], rects[i][1]);
  out.rects = std::move(rects);
  return out;
}

bool savePng(const Image& img, const fs::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width(), img.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    std::cerr << "artgen: cannot make a surface for " << file << ": " << SDL_GetError() << "\n";
    return false;
  }
  for (int y = 0; y < img.height(); ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < img.width(); ++x) {
      Color c = img.get(x, y);
      // Invisible pixels all get one colour, so leftovers from drawing do not reach the file.
      if (!c.a) c = pal::clear;
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) std::cerr << "artgen: cannot write " << file << ": " << IMG_GetError() << "\n";
  SDL_FreeSurface(s);
  return ok;
}

// A folder that cannot be made ends the run at once, except for texts, where writeText reports the
// file. A failed file only clears ok: &= still evaluates its right side, so the remaining files
// are written.
bool writeAll(const Output& out, const fs::path& dir) {
  std::error_code ec;
  for (const char* sub : {"sprites", "tilesets", "anim", "sounds", "music"}) {
    fs::create_directories(dir / sub, ec);
    if (ec) {
      std::cerr << "artgen: cannot create " << (dir / sub) << ": " << ec.message() << "\n";
      return false;
    }
  }
  bool ok = true;
  for (const Sheet& sheet : out.sheets) {
    PackedSheet packed = pack(sheet);
    ok &= savePng(packed.image, dir / "sprites" / (sheet.name + ".png"));
    ok &= writeText(dir / "sprites" / (sheet.name + ".json"), dumpTwoLevel(sheetJson(sheet, packed)));
  }
  for (const auto& [name, anim] : out.animators)
    ok &= writeText(dir / "anim" / (name + ".anim.json"), dumpTwoLevel(anim.toJson()));
  for (const Tileset& t : out.tilesets) {
    ok &= savePng(t.image, dir / "tilesets" / (t.name + ".png"));
    ok &= writeText(dir / "tilesets" / (t.name + ".tsj"), tilesetJson(t).dump(1) + "\n");
  }
  // Sounds get no folder of their own made here, so s.path must lead into one that already exists.
  for (const Sound& s : out.sounds) ok &= writeWav(dir / s.path, s.samples);
  for (const auto& [path, image] : out.images) {
    fs::create_directories((dir / path).parent_path(), ec);
    if (ec) {
      std::cerr << "artgen: cannot create " << (dir / path).parent_path() << ": " << ec.message() << "\n";
      return false;
    }
    ok &= savePng(image, dir / path);
  }
  for (const auto& [path, text] : out.texts) {
    fs::create_directories((dir / path).parent_path(), ec);
    ok &= writeText(dir / path, text);
  }
  ok &= savePng(makeContactSheet(out), dir / "contact_sheet.png");
  return ok;
}

// Goes through the fresh list for missing or changed files, then the committed list for leftovers.
// Returns true only when neither pass reports anything.
bool compareTrees(const fs::path& committed, const fs::path& fresh) {
  std::set<std::string> want = listGenerated(fresh), have = listGenerated(committed);
  int problems = 0;
  auto report = [&](const std::string& rel, const std::string& what) {
    std::cerr << "assets/" << rel << ": " << what << "\n";
    ++problems;
  };
  for (const std::string& rel : want) {
    fs::path a = committed / rel, b = fresh / rel;
    if (!have.count(rel)) {
      report(rel, "missing (the generator makes it)");
      continue;
    }
    // The same pixels can be compressed into different PNG bytes, so images are decoded first.
    // Sizes are compared before pixels, as a 2x8 and a 4x4 image hold equally many bytes.
    if (fs::path(rel).extension() == ".png") {
      int wa = 0, ha = 0, wb = 0, hb = 0;
      std::vector<uint8_t> pa, pb;
      if (!loadRgba(a, wa, ha, pa)) {
        report(rel, std::string("cannot be decoded: ") + IMG_GetError());
      } else if (!loadRgba(b, wb, hb, pb)) {
        report(rel, "the fresh copy cannot be decoded");
      } else if (wa != wb || ha != hb) {
        report(rel, "size differs (" + std::to_string(wa) + "x" + std::to_string(ha) + " committed, " +
                        std::to_string(wb) + "x" + std::to_string(hb) + " generated)");
      } else if (pa != pb) {
        report(rel, "pixels differ");
      }
    } else if (readBytes(a) != readBytes(b)) {
      report(rel, "contents differ");
    }
  }
  for (const std::string& rel : have)
    if (!want.count(rel)) report(rel, "stale: the generator no longer makes it");
  if (problems) {
    std::cerr << problems << " generated asset file(s) out of date; run tools/artgen/regen.sh and commit assets/\n";
    return false;
  }
  std::cout << "all " << want.size() << " generated asset files are current\n";
  return true;
}

}  // namespace artgen

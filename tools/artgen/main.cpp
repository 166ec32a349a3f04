// canopy_artgen: draws every picture and synthesises every sound of the game.
//   canopy_artgen OUTPUT_DIR                   write the generated asset tree
//   canopy_artgen --check ASSETS_DIR SCRATCH   regenerate into SCRATCH and compare
//   canopy_artgen --preview OUT.png SHEET...   contact sheet of a few sheets only
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "writers.hpp"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

Output generate() {
  Output out;
  makeHero(out);
  makeGroundEnemies(out);
  makeOtherEnemies(out);
  makeBoss(out);
  makeProjectilesAndEffects(out);
  makePickupsAndObjects(out);
  makeTiles(out);
  makeBackgrounds(out);
  makeUi(out);
  makeSounds(out);
  makeMusic(out);
  makeFont(out);
  return out;
}

// Clears only what the generator owns, so a removed sprite leaves no stale file.
bool clearGenerated(const fs::path& dir) {
  for (int i = 0; kGeneratedEntries[i]; ++i) {
    std::error_code ec;
    fs::remove_all(dir / kGeneratedEntries[i], ec);
    if (ec) {
      std::cerr << "artgen: cannot clear " << (dir / kGeneratedEntries[i]) << ": " << ec.message() << "\n";
      return false;
    }
  }
  return true;
}

int usage() {
  std::cerr << "usage: canopy_artgen OUTPUT_DIR\n"
               "       canopy_artgen --preview PNG NAME...\n"
               "       canopy_artgen --check ASSETS_DIR SCRATCH_DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    usage();
    return 0;
  }
  if (first == "--preview" && argc >= 4) {
    Output all = generate(), some;
    for (int i = 3; i < argc; ++i)
      for (const Sheet& s : all.sheets)
        if (s.name == argv[i]) some.sheets.push_back(s);
    for (const Tileset& t : all.tilesets)
      for (int i = 3; i < argc; ++i)
        if (t.name == argv[i]) some.tilesets.push_back(t);
    return savePng(makeContactSheet(some), argv[2]) ? 0 : 1;
  }
  bool check = first == "--check";
  if ((check && argc != 4) || (!check && argc != 2)) return usage();
  // An output folder is never an option: a mistyped flag must not become a
  // folder full of generated art.
  if (!check && first.starts_with("-")) return usage();
  fs::path target = check ? fs::path(argv[3]) : fs::path(argv[1]);

  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::cerr << "artgen: SDL_image has no PNG support: " << IMG_GetError() << "\n";
    return 1;
  }
  int rc = 0;
  Output out = generate();
  auto errors = validate(out);
  for (const auto& e : errors) std::cerr << "artgen: " << e << "\n";
  if (!errors.empty()) {
    rc = 1;
  } else if (!clearGenerated(target) || !writeAll(out, target)) {
    rc = 1;
  } else if (check) {
    fs::path committed = argv[2];
    if (!fs::is_directory(committed)) {
      std::cerr << "artgen: " << committed << " is not a folder\n";
      rc = 1;
    } else if (!compareTrees(committed, target)) {
      rc = 1;
    }
  }
  IMG_Quit();
  SDL_Quit();
  return rc;
}

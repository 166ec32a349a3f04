// Turning generated assets into files, and checking committed files.
#pragma once

#include <filesystem>
#include <string>

#include "assets.hpp"

namespace artgen {

// The folders (and the one file) below the assets folder that belong to the
// generator alone: everything in them is rewritten on every run.
extern const char* const kGeneratedEntries[];

struct PackedSheet {
  Image image;
  std::vector<std::array<int, 4>> rects;  // one per frame, same order
};
PackedSheet pack(const Sheet& sheet);

bool writeAll(const Output& out, const std::filesystem::path& dir);
bool savePng(const Image& img, const std::filesystem::path& file);
// Compares a fresh run in `fresh` with the committed tree in `committed`;
// prints every difference and returns whether they agree.
bool compareTrees(const std::filesystem::path& committed, const std::filesystem::path& fresh);

}  // namespace artgen

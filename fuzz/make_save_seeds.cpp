// Writes the fuzzer's starting corpus: real saves of both records, made by
// the game's own encoder, with the values that exercise each branch.

#include <cstdio>
#include <string>
#include <vector>

#include "game/save/player_data.h"

namespace {

bool writeSeed(const std::string& folder, int index, const std::vector<std::uint8_t>& bytes) {
  const std::string path = folder + "/seed-" + std::to_string(index) + ".dat";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace canopy::save;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::vector<std::vector<std::uint8_t>> seeds = {
      encodeGameManagerData({500, 0, std::string{}, 1, 0}),
      encodeGameManagerData({-7, 999, std::nullopt, 3, 2}),
      encodeGameManagerData({9999, 12, "Ação 🌴", 0, 3}),
      encodeGameManagerData({1, 2, std::string(200, 'n'), 2, 1}),
      encodeSaveGameData({3, "Herói", 120}),
      encodeSaveGameData({0, std::nullopt, -1}),
  };
  int index = 0;
  for (const auto& seed : seeds) {
    if (!writeSeed(argv[1], index++, seed)) {
      std::fprintf(stderr, "cannot write a seed into %s\n", argv[1]);
      return 1;
    }
  }
  return 0;
}

// libFuzzer target for the save file reader: any bytes at all must either
// decode or be refused with a reason, never crash or read out of bounds.
// What decodes must survive a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <span>

#include "game/save/player_data.h"

namespace {

template <typename Data, typename Encode, typename Decode>
void check(std::span<const std::uint8_t> bytes, Encode encode, Decode decode) {
  const auto first = decode(bytes);
  if (!first) {
    if (first.error.empty()) __builtin_trap();  // a refusal must say why
    return;
  }
  const auto again = decode(encode(*first.data));
  if (!again || !(*again.data == *first.data)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace canopy::save;
  const std::span<const std::uint8_t> bytes(data, size);
  check<GameManagerPlayerData>(bytes, encodeGameManagerData, decodeGameManagerData);
  check<SaveGamePlayerData>(bytes, encodeSaveGameData, decodeSaveGameData);
  return 0;
}

#pragma once
// The two records the game keeps on disk: the game manager's coins,
// collectables, text and upgrade levels, and the keyboard saver's three
// fields. Encoding gives the exact bytes of the file; decoding takes the
// members by name and refuses anything else with a reason, so a caller
// changes its fields only on success.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace canopy::save {

// Our script library's name, as the stream names the class's home.
inline constexpr std::string_view kLibraryName =
    "Canopy, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::string_view kGameManagerClass = "GameManager+PlayerData";
inline constexpr std::string_view kSaveGameClass = "SaveGame+PlayerData";

struct GameManagerPlayerData {
  std::int32_t coins = 0;
  std::int32_t collects = 0;
  std::optional<std::string> names;  // absent and empty are different
  std::int32_t healts = 0;
  std::int32_t mana = 0;

  bool operator==(const GameManagerPlayerData&) const = default;
};

struct SaveGamePlayerData {
  std::int32_t idPersonagem = 0;
  std::optional<std::string> nomePersonagem;
  std::int32_t Pontuacao = 0;

  bool operator==(const SaveGamePlayerData&) const = default;
};

template <typename T>
struct Decoded {
  std::optional<T> data;
  std::string error;  // why the bytes were refused, when !data
  explicit operator bool() const { return data.has_value(); }
};

std::vector<std::uint8_t> encodeGameManagerData(const GameManagerPlayerData& data);
Decoded<GameManagerPlayerData> decodeGameManagerData(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> encodeSaveGameData(const SaveGamePlayerData& data);
Decoded<SaveGamePlayerData> decodeSaveGameData(std::span<const std::uint8_t> bytes);

}  // namespace canopy::save

#include "game/save/save_file.h"

namespace canopy::save {
namespace {

// A save is a few hundred bytes; a file this large is not one.
constexpr std::size_t kMaxSaveBytes = 64 * 1024;

template <typename T, typename Decode>
Loaded<T> load(const std::string& path, Decode decode) {
  platform::ReadResult read = platform::readFile(path, kMaxSaveBytes);
  if (read.status == platform::ReadStatus::notFound) return {LoadStatus::noFile, std::nullopt, {}};
  if (!read) return {LoadStatus::failed, std::nullopt, std::move(read.error)};
  Decoded<T> decoded = decode(read.bytes);
  if (!decoded) return {LoadStatus::failed, std::nullopt, "cannot load " + path + ": " + decoded.error};
  return {LoadStatus::loaded, std::move(decoded.data), {}};
}

}  // namespace

std::string gameManagerSavePath(std::string_view dataFolder) {
  return std::string(dataFolder) + std::string(kGameManagerFileName);
}

std::string saveGameSavePath(std::string_view dataFolder) {
  return std::string(dataFolder) + std::string(kSaveGameFileName);
}

platform::WriteResult saveGameManagerFile(const std::string& path, const GameManagerPlayerData& data) {
  return platform::writeFileAtomically(path, encodeGameManagerData(data));
}

Loaded<GameManagerPlayerData> loadGameManagerFile(const std::string& path) {
  return load<GameManagerPlayerData>(path, decodeGameManagerData);
}

platform::WriteResult saveSaveGameFile(const std::string& path, const SaveGamePlayerData& data) {
  return platform::writeFileAtomically(path, encodeSaveGameData(data));
}

Loaded<SaveGamePlayerData> loadSaveGameFile(const std::string& path) {
  return load<SaveGamePlayerData>(path, decodeSaveGameData);
}

}  // namespace canopy::save

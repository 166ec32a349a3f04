#include "game/save/save_file.h"

namespace canopy::save {
namespace {

template <typename T, typename Decode>
Loaded<T> load(const std::string& path, Decode decode) {
  platform::ReadResult read = platform::readFile(path, kMaxSaveBytes);
  if (read.status == platform::ReadStatus::notFound) return {LoadStatus::noFile, std::nullopt, {}};
  if (!read) return {LoadStatus::failed, std::nullopt, std::move(read.error)};
  Decoded<T> decoded = decode(read.bytes);
  if (!decoded) return {LoadStatus::failed, std::nullopt, "cannot load " + path + ": " + decoded.error};
  return {LoadStatus::loaded, std::move(decoded.data), {}};
}

// The reader's limit holds for the writer too: a record the game could not
// read back is refused before it replaces a good save.
platform::WriteResult write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kMaxSaveBytes)
    return {false, "cannot save " + path + ": the record is " + std::to_string(bytes.size()) + " bytes, more than the " +
                       std::to_string(kMaxSaveBytes) + " a save may hold; the previous save is kept"};
  return platform::writeFileAtomically(path, bytes);
}

}  // namespace

std::string gameManagerSavePath(std::string_view dataFolder) {
  return std::string(dataFolder) + std::string(kGameManagerFileName);
}

std::string saveGameSavePath(std::string_view dataFolder) {
  return std::string(dataFolder) + std::string(kSaveGameFileName);
}

platform::WriteResult saveGameManagerFile(const std::string& path, const GameManagerPlayerData& data) {
  return write(path, encodeGameManagerData(data));
}

Loaded<GameManagerPlayerData> loadGameManagerFile(const std::string& path) {
  return load<GameManagerPlayerData>(path, decodeGameManagerData);
}

platform::WriteResult saveSaveGameFile(const std::string& path, const SaveGamePlayerData& data) {
  return write(path, encodeSaveGameData(data));
}

Loaded<SaveGamePlayerData> loadSaveGameFile(const std::string& path) {
  return load<SaveGamePlayerData>(path, decodeSaveGameData);
}

}  // namespace canopy::save

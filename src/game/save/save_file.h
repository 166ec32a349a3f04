#pragma once
// The save files on disk: where they live, and whole-file save and load of
// each record. Saving is atomic (the previous file survives any failure);
// loading tells "no file yet" apart from "a file we refuse", and a refusal's
// text names the file and the reason, ready for the log.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/atomic_file.h"
#include "game/save/player_data.h"

namespace canopy::save {

// Joined to the data folder's path as it stands: the name brings its slash.
inline constexpr std::string_view kGameManagerFileName = "/saveGame.dat";
// The keyboard saver keeps its own file, so that neither record ever
// replaces the other (one file holds one record).
inline constexpr std::string_view kSaveGameFileName = "/saveGameKeys.dat";

// The largest save file written or read. A real save is a few hundred bytes;
// this leaves room for any list of names a game could collect, and keeps a
// file that is not a save out of memory.
inline constexpr std::size_t kMaxSaveBytes = 1u << 20;

std::string gameManagerSavePath(std::string_view dataFolder);
std::string saveGameSavePath(std::string_view dataFolder);

enum class LoadStatus { loaded, noFile, failed };

template <typename T>
struct Loaded {
  LoadStatus status = LoadStatus::failed;
  std::optional<T> data;  // set only when status == loaded
  std::string error;      // set only when status == failed
};

platform::WriteResult saveGameManagerFile(const std::string& path, const GameManagerPlayerData& data);
Loaded<GameManagerPlayerData> loadGameManagerFile(const std::string& path);

platform::WriteResult saveSaveGameFile(const std::string& path, const SaveGamePlayerData& data);
Loaded<SaveGamePlayerData> loadSaveGameFile(const std::string& path);

}  // namespace canopy::save

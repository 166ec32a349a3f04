#pragma once
// Whole-file reads and crash-safe whole-file writes for the data folder
// (save file, preferences). A write either replaces the file completely or
// leaves the previous file as it was: a crash, a full disk or a missing
// permission never leaves a torn file behind.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace canopy::platform {

struct WriteResult {
  bool ok = false;
  std::string error;  // names the file and the reason when !ok
  explicit operator bool() const { return ok; }
};

// Writes `bytes` to a fresh temporary file next to `path` (".NAME.tmp-XXXXXX"),
// flushes it to the disk, then renames it over `path`. On failure the
// temporary file is removed and whatever was at `path` stays untouched. The
// new file keeps the mode of a regular file it replaces (0600 otherwise); a
// symlink at `path` is replaced, never followed. A failed sync of the folder
// after the rename is logged as a warning: the write itself is done. Never
// throws.
WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Flushes a folder's entries (a rename, a new file or folder in it) to the
// disk; false with `error` naming the folder and the reason.
bool syncFolder(const std::string& folder, std::string& error);

// Removes the temporary files writeFileAtomically leaves in `folder` when the
// game is killed mid-write: only regular files of its own names, and only
// those at least `minAge` old, so a write still running elsewhere keeps its
// file. Returns the names removed.
std::vector<std::string> removeStaleTemporaries(const std::string& folder, std::chrono::seconds minAge);

enum class ReadStatus { ok, notFound, failed };

struct ReadResult {
  ReadStatus status = ReadStatus::failed;
  std::vector<std::uint8_t> bytes;  // the whole file when status == ok
  std::string error;                // names the file and the reason otherwise
  explicit operator bool() const { return status == ReadStatus::ok; }
};

// Our data files are a few hundred bytes; anything far larger is not ours
// and is refused before it is read into memory.
inline constexpr std::size_t kDefaultReadLimit = 1u << 20;

// Reads the whole regular file at `path`, refusing files over `maxBytes`.
// A missing file is reported as notFound, not as a failure. Never throws.
ReadResult readFile(const std::string& path, std::size_t maxBytes = kDefaultReadLimit);

}  // namespace canopy::platform

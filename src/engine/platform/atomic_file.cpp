#include "engine/platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>

#include "engine/core/log.h"

namespace canopy::platform {
namespace {

std::string describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // mkostemp's XXXXXX

// ".NAME.tmp-XXXXXX", as writeOrThrow names its temporary files.
bool isOurTemporary(std::string_view name) {
  if (name.size() < 2 + kTempMark.size() + kTempSuffix || name.front() != '.') return false;
  const std::string_view mark = name.substr(name.size() - kTempSuffix - kTempMark.size(), kTempMark.size());
  if (mark != kTempMark) return false;
  for (char c : name.substr(name.size() - kTempSuffix))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes, int& err) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {  // no progress and no reason: treat like a full disk
      err = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Removes the temporary file on every way out, exceptions included, unless
// it has become the target.
struct TempFile {
  std::string path;
  bool renamed = false;
  ~TempFile() {
    if (!renamed) (void)::unlink(path.c_str());
  }
};

WriteResult writeOrThrow(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string folder = folderOf(path);
  const auto slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return {false, "cannot write " + path + ": the path names a folder"};

  // A hidden, uniquely named neighbour: same file system, so the rename is
  // atomic, and never a name another writer could be using.
  std::string name = folder + "/." + base + ".tmp-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return {false, describe("cannot create a temporary file for", path, errno)};
  TempFile temp{name};

  // The replacement keeps the mode of the file it replaces (a new file stays
  // private to the player). A symlink at the path is replaced, not followed.
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
    const int err = errno;
    (void)::close(fd);
    return {false, describe("cannot keep the mode of", path, err)};
  }

  int err = 0;
  bool written = writeAll(fd, bytes, err);
  if (written && ::fsync(fd) != 0) {
    err = errno;
    written = false;
  }
  const int closed = ::close(fd);
  if (!written) return {false, describe("cannot write", path, err)};
  if (closed != 0) return {false, describe("cannot finish writing", path, errno)};
  if (std::rename(temp.path.c_str(), path.c_str()) != 0) {
    return {false, describe("cannot replace", path, errno)};
  }
  temp.renamed = true;
  // The rename is only durable once the folder's entry is on disk too. The
  // new file is in place either way, so a failure here is only reported.
  if (std::string why; !syncFolder(folder, why))
    logWarning(why + " after replacing " + path + "; the file is written but a power cut could undo it");
  return {true, {}};
}

ReadResult readOrThrow(const std::string& path, std::size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a pipe must not block us
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return {ReadStatus::notFound, {}, path + " does not exist"};
    return {ReadStatus::failed, {}, describe("cannot open", path, err)};
  }
  ReadResult result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.error = describe("cannot inspect", path, errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.error = "cannot read " + path + ": not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    result.error = "cannot read " + path + ": " + std::to_string(info.st_size) +
                   " bytes is more than the " + std::to_string(maxBytes) + " allowed";
  } else {
    // Read in chunks up to one byte past the limit, so a file that grows
    // while we read it is still caught.
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        result.error = describe("cannot read", path, errno);
        break;
      }
      if (n == 0) break;
      if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
        result.error = "cannot read " + path + ": larger than the " +
                       std::to_string(maxBytes) + " bytes allowed";
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (result.error.empty()) {
      result.status = ReadStatus::ok;
      result.bytes = std::move(bytes);
    }
  }
  (void)::close(fd);
  return result;
}

}  // namespace

bool syncFolder(const std::string& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = describe("cannot open the folder", folder, errno);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  if (!ok) error = describe("cannot sync the folder", folder, errno);
  (void)::close(fd);
  return ok;
}

std::vector<std::string> removeStaleTemporaries(const std::string& folder, std::chrono::seconds minAge) {
  std::vector<std::string> removed;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return removed;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isOurTemporary(name)) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    // Only plain files we could have made, and none a running write may still own.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || now - info.st_mtime < minAge.count()) continue;
    if (::unlink(path.c_str()) == 0) removed.push_back(name);
  }
  ::closedir(dir);
  return removed;
}

WriteResult writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  try {
    return writeOrThrow(path, bytes);
  } catch (const std::exception& e) {
    return {false, "cannot write " + path + ": " + e.what()};
  } catch (...) {
    return {false, "cannot write " + path};
  }
}

ReadResult readFile(const std::string& path, std::size_t maxBytes) {
  try {
    return readOrThrow(path, maxBytes);
  } catch (const std::exception& e) {
    return {ReadStatus::failed, {}, "cannot read " + path + ": " + e.what()};
  } catch (...) {
    return {ReadStatus::failed, {}, "cannot read " + path};
  }
}

}  // namespace canopy::platform

#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/harness.h"
#include "temp_folder.h"

namespace canopy::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t entriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class AtomicFile : public ::testing::Test {
 public:
  testing::TempFolder folder;
  std::string target = folder.file("saveGame.dat");
};

TEST_F(AtomicFile, CreatesThenReplacesLeavingNoTemporaryFile) {
  ASSERT_TRUE(writeFileAtomically(target, bytesOf("first version")));
  EXPECT_EQ(contentOf(target), "first version");
  ASSERT_TRUE(writeFileAtomically(target, bytesOf("2nd")));  // shorter: nothing of the old may remain
  EXPECT_EQ(contentOf(target), "2nd");
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// Each case makes the write fail at a different step; the old file (or
// whatever stood at the path) must be untouched and no temporary left.
TEST_F(AtomicFile, FailedWriteKeepsTheOldFile) {
  struct Case {
    const char* what;
    std::function<std::string(AtomicFile&)> arrange;  // returns the path to write
    std::function<void()> undo;
    const char* reason;
  };
  struct rlimit savedLimit {};
  ::getrlimit(RLIMIT_FSIZE, &savedLimit);
  const Case cases[] = {
      {"missing folder", [](AtomicFile& t) { return t.folder.file("no-such-folder/saveGame.dat"); }, [] {},
       "cannot create a temporary file"},
      {"a folder stands at the path",
       [](AtomicFile& t) {
         fs::create_directory(t.folder.file("taken"));
         std::ofstream(t.folder.file("taken/inside")) << "kept";
         return t.folder.file("taken");
       },
       [] {}, "cannot replace"},
      {"disk full mid-write",
       [&savedLimit](AtomicFile& t) {
         // A file size limit makes the write itself fail part-way, like a
         // full disk. Only the soft limit, so that it can be raised again.
         std::signal(SIGXFSZ, SIG_IGN);
         struct rlimit tiny = {4, savedLimit.rlim_max};
         ::setrlimit(RLIMIT_FSIZE, &tiny);
         return t.target;
       },
       [&savedLimit] {
         ::setrlimit(RLIMIT_FSIZE, &savedLimit);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       "cannot write"},
  };
  for (const auto& c : cases) {
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "old save";
    const std::size_t entriesBefore = entriesIn(folder.path());
    const std::string path = c.arrange(*this);
    const WriteResult result = writeFileAtomically(path, bytesOf("a new save, much longer than four bytes"));
    c.undo();
    EXPECT_FALSE(result) << c.what;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.what << ": " << result.error;
    EXPECT_NE(result.error.find(path), std::string::npos) << c.what << ": " << result.error;
    EXPECT_EQ(contentOf(target), "old save") << c.what;
    EXPECT_GE(entriesBefore + 1, entriesIn(folder.path())) << c.what;  // at most the folder the case made
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << c.what << ": " << entry.path();
    }
  }
  EXPECT_EQ(contentOf(folder.file("taken/inside")), "kept");
}

TEST_F(AtomicFile, UnwritableFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::ofstream(target) << "old save";
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const WriteResult result = writeFileAtomically(target, bytesOf("new"));
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_FALSE(result);
  EXPECT_EQ(contentOf(target), "old save");
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST_F(AtomicFile, ReplacingKeepsTheFileMode) {
  ASSERT_TRUE(writeFileAtomically(target, bytesOf("first")));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);  // new: private
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(target, shared);
  ASSERT_TRUE(writeFileAtomically(target, bytesOf("second")));
  EXPECT_EQ(fs::status(target).permissions(), shared);
  EXPECT_EQ(contentOf(target), "second");
}

TEST_F(AtomicFile, ALinkAtThePathIsReplacedNotFollowed) {
  const std::string outside = folder.file("outside.txt");
  std::ofstream(outside) << "not ours";
  fs::create_symlink(outside, target);
  ASSERT_TRUE(writeFileAtomically(target, bytesOf("save")));
  EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
  EXPECT_EQ(contentOf(outside), "not ours");
}

// What a kill during a write leaves behind is cleared at the next start;
// anything else, and a temporary file a running write may still own, stays.
TEST_F(AtomicFile, StaleTemporaryFilesOfOurNamesAreRemoved) {
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  auto make = [&](const std::string& name, bool aged) {
    std::ofstream(folder.file(name)) << "x";
    if (aged) fs::last_write_time(folder.file(name), old);
  };
  make(".saveGame.dat.tmp-a1B2c3", true);
  make(".preferences.txt.tmp-ZZZZZZ", true);
  make(".saveGame.dat.tmp-q9q9q9", false);  // a write running right now
  make(".saveGame.dat.tmp-short", true);
  make("saveGame.dat.tmp-a1B2c3", true);
  make(".notes.tmp-a1B2c3.txt", true);
  fs::create_directory(folder.file(".folder.tmp-a1B2c3"));
  fs::create_symlink("/nonexistent", folder.file(".link.tmp-a1B2c3"));
  std::vector<std::string> removed = removeStaleTemporaries(folder.path().string(), std::chrono::seconds(60));
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{".preferences.txt.tmp-ZZZZZZ", ".saveGame.dat.tmp-a1B2c3"}));
  EXPECT_EQ(entriesIn(folder.path()), 6u);
  EXPECT_TRUE(fs::exists(folder.file(".saveGame.dat.tmp-q9q9q9")));
}

TEST_F(AtomicFile, AFolderThatCannotBeSyncedIsReported) {
  std::string error;
  EXPECT_TRUE(syncFolder(folder.path().string(), error)) << error;
  EXPECT_FALSE(syncFolder(folder.file("gone"), error));
  EXPECT_NE(error.find(folder.file("gone")), std::string::npos) << error;
}

TEST_F(AtomicFile, AFailedFolderSyncIsLoggedAndTheWriteStands) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  // Writable but not readable: the file is replaced, the folder cannot be
  // opened to sync it, and the log says so while the write succeeds.
  test::LogCapture log;
  fs::permissions(folder.path(), fs::perms::owner_write | fs::perms::owner_exec);
  const WriteResult result = writeFileAtomically(target, bytesOf("new"));
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_TRUE(result) << result.error;
  EXPECT_TRUE(log.contains("cannot open the folder"));
  EXPECT_EQ(contentOf(target), "new");
}

TEST_F(AtomicFile, ReadsWholeFilesAndTellsMissingFromBroken) {
  std::ofstream(target, std::ios::binary) << std::string("a\0b", 3);
  const ReadResult ok = readFile(target);
  ASSERT_TRUE(ok) << ok.error;
  EXPECT_EQ(ok.bytes, (Bytes{'a', 0, 'b'}));

  EXPECT_EQ(readFile(folder.file("absent.dat")).status, ReadStatus::notFound);

  const ReadResult tooLarge = readFile(target, 2);
  EXPECT_EQ(tooLarge.status, ReadStatus::failed);
  EXPECT_NE(tooLarge.error.find(target), std::string::npos) << tooLarge.error;
  EXPECT_TRUE(tooLarge.bytes.empty());

  const ReadResult folderRead = readFile(folder.path().string());
  EXPECT_EQ(folderRead.status, ReadStatus::failed);
  EXPECT_NE(folderRead.error.find("not a regular file"), std::string::npos) << folderRead.error;
}

}  // namespace
}  // namespace canopy::platform

#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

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

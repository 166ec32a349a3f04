// The installed game: where it finds its assets, its version, and the man
// page that documents its options.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/runner/assets_folder.h"
#include "engine/runner/build_info.h"
#include "engine/runner/options.h"
#include "temp_folder.h"

using namespace canopy;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so searches in it fail without an
    // exception.
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `binary` with `args`; stdout and stderr go to `out`.
int run(const fs::path& binary, const std::string& args, const fs::path& out) {
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + binary.string() + " " + args + " >" +
                            out.string() + " 2>&1";
    // system() gives a wait status, from which the exit code must be taken. A shell that did not
    // exit normally counts as -1, which no test expects.
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(InstallLayout, AnInstalledBinaryLooksBesideItselfThenInShareGames) {
    EXPECT_EQ(assetsFolderCandidates("/opt/x/games/canopy"),
              (std::vector<fs::path>{"/opt/x/games/assets", "/opt/x/share/games/canopy"}));
    // Only the binary in its build folder may fall back to the source tree.
    const auto inBuild = assetsFolderCandidates(CANOPY_BINARY);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_EQ(inBuild.size(), 3u);
    EXPECT_EQ(inBuild.back(), fs::path(CANOPY_SOURCE_DIR) / "assets");
    EXPECT_TRUE(assetsFolderCandidates("").empty());
}

TEST(InstallLayout, AMovedBinaryNamesEveryPlaceItLookedThenRunsFromShareGames) {
    canopy::testing::TempFolder root;
    ASSERT_FALSE(root.path().empty());
    const fs::path games = root.path() / "games", binary = games / "canopy", log = root.path() / "out.txt";
    fs::create_directories(games);
    std::error_code ec;
    // The binary needs a path outside its build folder, or the source tree would be found. A hard
    // link does that without copying, but cannot cross file systems, so a copy is the fallback.
    fs::create_hard_link(CANOPY_BINARY, binary, ec);
    if (ec) fs::copy_file(CANOPY_BINARY, binary);
    const std::string oneFrame = "--headless --frames 1 --data-dir " + (root.path() / "data").string();

    // Neither candidate folder exists yet, so the game gives up with 1 and its output lists both
    // places and the option that names one.
    EXPECT_EQ(run(binary, oneFrame, log), 1);
    const std::string said = readAll(log);
    EXPECT_NE(said.find((games / "assets").string()), std::string::npos) << said;
    EXPECT_NE(said.find((root.path() / "share" / "games" / "canopy").string()), std::string::npos) << said;
    EXPECT_NE(said.find("--assets"), std::string::npos) << said;

    fs::create_directories(root.path() / "share" / "games");
    // Only the parents are created beforehand, as the link itself must not exist yet. The same
    // binary and arguments now succeed, so the folder is what made the difference.
    fs::create_directory_symlink(fs::path(CANOPY_SOURCE_DIR) / "assets", root.path() / "share" / "games" / "canopy");
    EXPECT_EQ(run(binary, oneFrame, log), 0) << readAll(log);
}

TEST(InstallLayout, VersionAndABadAssetsFolder) {
    canopy::testing::TempFolder dir;
    const fs::path log = dir.path() / "out.txt";
    EXPECT_EQ(run(CANOPY_BINARY, "--version", log), 0);
    // An exact comparison: as run() joins both streams, a stray warning would fail it too.
    EXPECT_EQ(readAll(log), std::string("canopy ") + CANOPY_VERSION + "\n");
    EXPECT_TRUE(std::regex_match(CANOPY_VERSION, std::regex(R"(\d+\.\d+\.\d+)"))) << CANOPY_VERSION;

    const std::string nowhere = (dir.path() / "nowhere").string();
    // A folder named by the user that does not exist gives 2, unlike the 1 for a search that found
    // nothing.
    EXPECT_EQ(run(CANOPY_BINARY, "--headless --assets " + nowhere, log), 2);
    EXPECT_NE(readAll(log).find(nowhere), std::string::npos) << readAll(log);
}

TEST(InstallLayout, TheManPageDescribesEveryOption) {
    const std::string page = readAll(fs::path(CANOPY_SOURCE_DIR) / "packaging" / "canopy.6.in");
    ASSERT_FALSE(page.empty());
    const std::string usage = usageText();
    std::set<std::string> options;
    // In the page an option such as --data-dir is written \-\-data\-dir; roffFlag finds that form
    // and roffHyphen turns it back.
    const std::regex flag(R"(--[a-z][a-z-]*)"), roffFlag(R"(\\-\\-[a-z](\\-|[a-z])*)"), roffHyphen(R"(\\-)");
    for (std::sregex_iterator it(usage.begin(), usage.end(), flag), end; it != end; ++it)
        options.insert(it->str());
    // Guards the last loop, which would pass without checking anything if no options were found in
    // the usage text.
    ASSERT_GT(options.size(), 10u);
    // Each option heads an entry: the line after a ".TP" names it, with every
    // hyphen written as roff's \-.
    std::set<std::string> described;
    std::istringstream lines(page);
    std::string previous;
    for (std::string line; std::getline(lines, line); previous = line)
        if (previous == ".TP")
            for (std::sregex_iterator it(line.begin(), line.end(), roffFlag), end; it != end; ++it)
                described.insert(std::regex_replace(it->str(), roffHyphen, "-"));
    // Checked one way only: an entry in the page for an option that the usage text lacks does not
    // fail.
    for (const std::string& option : options)
        EXPECT_TRUE(described.count(option)) << option << " is accepted by the game but not described in packaging/canopy.6.in";
}

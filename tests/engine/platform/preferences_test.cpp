#include "engine/platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "engine/platform/platform.h"
#include "support/harness.h"
#include "temp_folder.h"

namespace canopy::platform {
namespace {

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PreferencesTest : public ::testing::Test {
public:
    testing::TempFolder folder;
    std::filesystem::path file = folder.path() / "preferences.txt";
    void writeRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(PreferencesTest, ValuesSurviveARestartOfTheStore) {
    {
        Preferences p(file);
        EXPECT_EQ(p.get("level", 1), 1);
        EXPECT_FALSE(p.has("level"));
        p.set("level", 3);
        p.set("LevelPassed", -2147483647 - 1);
        p.set("OpenUpgrade", 2147483647);
        p.set("key with spaces = and more", 5);
        p.set("gone", 1);
        p.erase("gone");
    }  // written when the store goes
    Preferences again(file);
    EXPECT_EQ(again.get("level", 1), 3);
    EXPECT_EQ(again.get("LevelPassed", 0), -2147483647 - 1);
    EXPECT_EQ(again.get("OpenUpgrade", 0), 2147483647);
    EXPECT_EQ(again.get("key with spaces = and more", 0), 5);
    EXPECT_FALSE(again.has("gone"));
    EXPECT_FALSE(again.pending());
    again.eraseAll();
    ASSERT_TRUE(again.flush());
    EXPECT_TRUE(Preferences(file).entries().empty());
}

TEST_F(PreferencesTest, UnchangedValuesAreNotWrittenAgain) {
    int writes = 0;
    Preferences p(file, [&](const std::string& path, std::span<const std::uint8_t> bytes) {
        ++writes;
        return writeFileAtomically(path, bytes);
    });
    p.set("OpenUpgrade", 2);
    p.flush();
    p.set("OpenUpgrade", 2);  // the shop does this every frame
    p.flush();
    EXPECT_EQ(writes, 1);
}

TEST_F(PreferencesTest, KeysThatCannotBeStoredAreRefused) {
    test::LogCapture log;
    Preferences p(file);
    p.set("two\nlines", 1);
    p.set("a\ttab", 1);
    EXPECT_TRUE(p.entries().empty());
    EXPECT_TRUE(log.contains("cannot be stored"));
}

TEST_F(PreferencesTest, DamagedFileKeepsTheValidEntries) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::int32_t, std::less<>> kept;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"bad lines", "canopy-preferences 1\nlevel\t2\nno tab here\nthelevel\tabc\nbig\t99999999999\nLevelPassed\t4\n",
         {{"level", 2}, {"LevelPassed", 4}}, "line 3"},
        {"cut short", "canopy-preferences 1\nlevel\t2\nthelevel\t1", {{"level", 2}}, "cut short"},
        {"no header", "level\t5\n\x01\x02\xff\n", {{"level", 5}}, "no preferences header"},
        {"binary junk", std::string("\0\0\0\x7f", 4), {}, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(c.text);
        test::LogCapture log;
        {
            Preferences p(file);
            EXPECT_EQ(p.entries(), c.kept);
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_TRUE(log.contains(file.string()));
        }
        // The damaged original is kept aside; the store's file is clean again.
        EXPECT_EQ(contentOf(file.string() + ".damaged"), c.text);
        EXPECT_EQ(contentOf(file), Preferences::encode(c.kept));
    }
}

TEST_F(PreferencesTest, WriteInterruptedBeforeTheRenameLeavesThePreviousFile) {
    {
        Preferences p(file);
        p.set("level", 4);
    }
    const std::string before = contentOf(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies after writing the new content beside the file and
        // before renaming it over the old one.
        Preferences p(file, [](const std::string& path, std::span<const std::uint8_t> bytes) -> WriteResult {
            std::ofstream(path + ".tmp-crash", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                        static_cast<std::streamsize>(bytes.size()));
            ::_exit(0);
        });
        p.set("level", 9);
        p.flush();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(contentOf(file), before);
    EXPECT_EQ(Preferences(file).get("level", 0), 4);
}

TEST_F(PreferencesTest, FailedWriteKeepsTheValuesAndTriesAgainOnTheNextChange) {
    test::LogCapture log;
    bool fail = true;
    Preferences p(file, [&](const std::string& path, std::span<const std::uint8_t> bytes) {
        return fail ? WriteResult{false, "cannot write " + path + ": disk full"} : writeFileAtomically(path, bytes);
    });
    p.set("level", 2);
    EXPECT_FALSE(p.flush());
    EXPECT_TRUE(p.stuck());
    EXPECT_TRUE(log.contains("disk full"));
    fail = false;
    p.set("thelevel", 1);
    EXPECT_FALSE(p.stuck());
    EXPECT_TRUE(p.flush());
    EXPECT_EQ(Preferences(file).get("level", 0), 2);
}

TEST(PlatformTest, DataFolderPreferencesLogQuitAndOrientation) {
    testing::TempFolder folder;
    EngineConfig config;
    config.dataDir = folder.path() / "deep" / "data";
    Engine engine(config);
    Platform& p = Platform::of(engine);
    EXPECT_EQ(&Platform::of(engine), &p);
    EXPECT_TRUE(std::filesystem::is_directory(config.dataDir));
    EXPECT_EQ(p.dataFolder(), config.dataDir);

    p.prefs().set("level", 2);
    engine.frame(1 / 60.0f);  // changed preferences reach the disk at the end of the frame
    EXPECT_EQ(Preferences(config.dataDir / "preferences.txt").get("level", 0), 2);

    ASSERT_TRUE(p.startLogFile());
    {
        test::LogCapture quiet;
        logInfo("Save Game/some/folder");
        logError("something broke");
    }
    p.startLogFile();  // a new run keeps the last run's log aside
    EXPECT_EQ(contentOf(config.dataDir / "canopy.previous.log"), "Save Game/some/folder\nerror: something broke\n");

    EXPECT_EQ(p.orientation(), ScreenOrientation::AutoRotation);
    {
        test::LogCapture log;
        p.requestOrientation(ScreenOrientation::LandscapeLeft);
        p.requestOrientation(ScreenOrientation::LandscapeLeft);
        EXPECT_EQ(log.lines, (std::vector<std::string>{
                                 "screen orientation landscape left asked for; a desktop window keeps its shape"}))
            << "a desktop logs the request once a run";
    }
    EXPECT_EQ(p.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(engine.quitRequested());
    p.quit();
    EXPECT_TRUE(engine.quitRequested());
}

// The game's start-up: the log file first, so a damaged preferences file
// and the clean-up of an interrupted write are in it; a link planted at the
// log's name is moved aside, never written through.
TEST(PlatformTest, StartUpLogsToTheFileFromTheFirstLine) {
    namespace fs = std::filesystem;
    testing::TempFolder folder;
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "preferences.txt") << "canopy-preferences 1\nlevel\tseven\n";
    std::ofstream(data / ".saveGame.dat.tmp-Ab12Cd") << "half a save";
    fs::last_write_time(data / ".saveGame.dat.tmp-Ab12Cd", fs::file_time_type::clock::now() - std::chrono::minutes(5));
    fs::create_symlink(folder.path() / "elsewhere.log", data / "canopy.log");
    {
        test::LogCapture quiet;
        EngineConfig config;
        config.dataDir = data;
        Engine engine(config);
        engine.addSubsystem<Platform>(engine, data, true);
    }
    EXPECT_FALSE(fs::exists(folder.path() / "elsewhere.log"));
    EXPECT_EQ(fs::symlink_status(data / "canopy.log").type(), fs::file_type::regular);
    const std::string log = contentOf(data / "canopy.log");
    EXPECT_NE(log.find("preferences: " + (data / "preferences.txt").string() + " line 2"), std::string::npos) << log;
    EXPECT_NE(log.find(".saveGame.dat.tmp-Ab12Cd, left behind"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(data / ".saveGame.dat.tmp-Ab12Cd"));
}

TEST(PlatformTest, EngineWithoutADataFolderGetsAPrivateOneThatGoesWithIt) {
    std::filesystem::path folder;
    {
        Engine engine;  // as tests make them
        Platform& p = Platform::of(engine);
        folder = p.dataFolder();
        EXPECT_NE(folder, defaultDataFolder());
        p.prefs().set("level", 7);
        engine.frame(1 / 60.0f);
        EXPECT_TRUE(std::filesystem::exists(folder / "preferences.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(PlatformTest, DataFolderFollowsTheXdgRulesAndNeverGuessesASharedOne) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string account;
        std::string folder;
    };
    const Case cases[] = {
        {"/somewhere/data", "/home/p", "/home/p", "/somewhere/data/canopy"},
        {"relative/is/ignored", "/home/p", "/home/p", "/home/p/.local/share/canopy"},
        {"", "/home/p", "", "/home/p/.local/share/canopy"},
        {nullptr, nullptr, "/home/acct", "/home/acct/.local/share/canopy"},
        {nullptr, "also/relative", "/home/acct", "/home/acct/.local/share/canopy"},
        {nullptr, nullptr, "", ""},
        {"rel", "rel", "rel", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataFolderFrom(c.xdg, c.home, c.account), std::filesystem::path(c.folder))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)") << " " << c.account;
}

}  // namespace
}  // namespace canopy::platform

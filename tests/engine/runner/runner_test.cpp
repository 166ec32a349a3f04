// The headless runner: command line, input scripts and the dump, through
// the real binary where it matters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "engine/runner/input_script.h"
#include "engine/runner/options.h"
#include "support/harness.h"

using namespace canopy;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // The process id keeps test processes running side by side apart, and the object's address
        // keeps two folders alive in one process apart.
        path = fs::temp_directory_path() / ("canopy-runner-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(path);
    }
    // Runs as well when an ASSERT returns early from the test.
    ~TempDir() { fs::remove_all(path); }
};

// `prefix` runs before the binary in the same shell line (environment, cd).
int runBinary(const std::string& args, const fs::path& errFile, const std::string& prefix = "") {
    // The SDL settings follow the prefix so that they reach the binary either way: after "env ..."
    // they are further arguments of env, after "cd ... &&" they are shell assignments for the
    // command. Standard output is dropped and only the error stream is kept for the tests to
    // search.
    const std::string cmd = prefix + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + CANOPY_BINARY + " " + args +
                            " >/dev/null 2>" + errFile.string();
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file gives an empty string, so a search for a message in it fails and the test reports
// it.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Runner, HeadlessRunWritesAValidDumpAndTrace) {
    TempDir dir;
    const fs::path dump = dir.path / "out.json", trace = dir.path / "trace.jsonl";
    // No --scene: the first scene of the list that is made (the menu and the
    // levels may still be to draw).
    ASSERT_EQ(runBinary("--headless --frames 10 --data-dir " + dir.path.string() + " --dump " + dump.string() +
                            " --trace " + trace.string(),
                        dir.path / "err.txt"),
              0)
        << readAll(dir.path / "err.txt");
    // parse() throws on anything that is not valid JSON, which also fails the test.
    const auto j = nlohmann::json::parse(readAll(dump));
    EXPECT_EQ(j["frame"], 10);
    EXPECT_TRUE(j["objects"].is_array());
    EXPECT_FALSE(j["scene"].get<std::string>().empty());
    std::ifstream lines(trace);
    // The trace holds one JSON value a line and one line a frame, so ten frames must give ten
    // lines, each valid by itself.
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_EQ(count, 10);
}

TEST(Runner, BadFlagsAndBadScriptsExitWithTwoAndSayWhy) {
    TempDir dir;
    const fs::path script = dir.path / "bad.txt";
    std::ofstream(script) << "0 down Right\n5 jump Space\n";
    struct Case { std::string args; std::string mentions; };
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --frames ten", "ten"},
        {"--headless --fps 0", "--fps"},
        {"--headless --screen 2400", "--screen"},
        {"--screen 2400x1080", "--screen"},
        {"--headless --frames 3 --seconds 1", "not both"},
        {"--frames 3", "--headless"},
        {"--fullscreen --windowed", "not both"},
        {"--headless --fullscreen", "--headless"},
        {"--headless --scene Nowhere", "Nowhere"},
        {"--headless --input " + script.string(), ":2:"},
        {"--headless --input " + (dir.path / "missing.txt").string(), "does not exist"},
        // Never read without end, never wait for a writer, never take a folder.
        {"--headless --input /dev/zero", "not a regular file"},
        {"--headless --input " + dir.path.string(), "not a regular file"},
        {"--headless --input " + (dir.path / "fifo").string(), "not a regular file"},
    };
    // Made before the loop because the last case names it. Nothing ever opens it for writing, so a
    // game that opened it for reading in the usual way would hang here instead of exiting with 2.
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    for (const Case& c : cases) {
        const fs::path err = dir.path / "err.txt";
        // The data folder is always the test's own, so no case touches the one of the person
        // running the tests.
        EXPECT_EQ(runBinary(c.args + " --data-dir " + dir.path.string(), err), 2) << c.args;
        EXPECT_NE(readAll(err).find(c.mentions), std::string::npos) << c.args << ": " << readAll(err);
    }
}

// Start-up depends on no temporary folder, and a relative XDG_DATA_HOME is
// not a folder below wherever the game was started.
TEST(Runner, StartsWithoutHomeOrTemporaryFolder) {
    TempDir dir;
    const fs::path xdg = dir.path / "xdg", home = dir.path / "home", work = dir.path / "work";
    fs::create_directories(work);
    const fs::path err = dir.path / "err.txt";
    // With HOME unset, the absolute XDG_DATA_HOME is the only place given for data, and the log
    // must turn up below it.
    EXPECT_EQ(runBinary("--headless --frames 1", err, "env -u HOME XDG_DATA_HOME=" + xdg.string() + " TMPDIR=/nonexistent/tmp"), 0)
        << readAll(err);
    EXPECT_TRUE(fs::is_regular_file(xdg / "canopy" / "canopy.log"));

    // Here XDG_DATA_HOME is relative and must be ignored in favour of .local/share under HOME. The
    // game starts inside work, so a folder wrongly made from the relative path would appear there,
    // which the last check rules out.
    EXPECT_EQ(runBinary("--headless --frames 1", err,
                        "cd " + work.string() + " && HOME=" + home.string() + " XDG_DATA_HOME=relative TMPDIR=/nonexistent/tmp"),
              0)
        << readAll(err);
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "canopy"));
    EXPECT_FALSE(fs::exists(work / "relative"));
}

TEST(InputScript, GivesExactlyTheScriptedEdgesPerFrame) {
    // Times are frame numbers, or seconds with an s: 0.05 s at 60 frames a second is frame 3. A
    // tap is two events, down in its own frame and up in the next, so Space goes up in frame 3
    // together with Right.
    const auto script = InputScript::parse(
        "# a jump while running\n"
        "0 down Right\n"
        "2 tap Space\n"
        "0.05s up Right   # 3 frames at 60 fps\n"
        "4 down Joy5\n"
        "4 stick -0.5\n",
        60);
    test::World w;
    struct Seen { bool rightDown, rightUp, spaceDown, spaceUp, joy5; float stick; };
    std::vector<Seen> seen;
    for (std::uint64_t f = 0; f < 6; ++f) {
        // Feeding comes before the step so that the events count in this very frame; the edges are
        // read after it, before the next step replaces them.
        script.feed(f, w.input());
        w.step();
        const Input& in = w.input();
        seen.push_back({in.keyDown(KeyCode::Right), in.keyUp(KeyCode::Right), in.keyDown(KeyCode::Space), in.keyUp(KeyCode::Space),
                        in.buttonDown(5), in.stickX()});
    }
    EXPECT_TRUE(seen[0].rightDown);
    EXPECT_FALSE(seen[1].rightDown);
    EXPECT_TRUE(seen[2].spaceDown);
    EXPECT_TRUE(seen[3].spaceUp);
    EXPECT_TRUE(seen[3].rightUp);
    EXPECT_TRUE(seen[4].joy5);
    EXPECT_FLOAT_EQ(seen[4].stick, -0.5f);
    // Read after frame 5, though the stick was set in frame 4: its position holds until another
    // event changes it.
    EXPECT_FLOAT_EQ(w.input().axis("Horizontal"), -0.5f) << "the stick's analog value is kept";
    // Counts over all frames, so an edge repeated or put in a wrong frame shows up: Right down,
    // Space down, Space up, Right up and the button make five.
    int edges = 0;
    for (auto& s : seen) edges += s.rightDown + s.rightUp + s.spaceDown + s.spaceUp + s.joy5;
    EXPECT_EQ(edges, 5);
}

TEST(InputScript, RefusesBadLinesNamingTheLine) {
    const char* bad[] = {"x down Space", "3 down NoSuchKey", "3 stick 2", "3 touch down 1 10", "3", "1.5q up A",
                         "3 touch sideways 1"};
    // Each bad line is put second, after a good one, and the name passed to parse must come back
    // in the error as "s.txt:2:".
    for (const char* line : bad) {
        try {
            (void)InputScript::parse(std::string("0 down A\n") + line + "\n", 60, "s.txt");
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("s.txt:2:"), std::string::npos) << e.what();
        }
    }
}

TEST(InputRecorder, ARecordedRunReplaysTheSameEventsInTheSameFrames) {
    // What a player did in a 60 Hz window: keys, a joystick button, the stick and a finger.
    auto key = [](InputEvent::Type t, KeyCode k) { InputEvent e; e.type = t; e.key = k; return e; };
    InputEvent joy; joy.type = InputEvent::Type::ButtonDown; joy.button = 7;
    InputEvent stick; stick.type = InputEvent::Type::StickX; stick.value = -0.25f;
    InputEvent finger; finger.type = InputEvent::Type::TouchDown; finger.touchId = 3; finger.position = {100.5f, 650};
    InputEvent lift; lift.type = InputEvent::Type::TouchUp; lift.touchId = 3;
    // One inner list a frame. The empty ones matter: frames 1 and 5 must replay as empty too, so
    // events may not slide into a neighbouring frame. The lists hold 1 + 0 + 2 + 2 + 1 + 0 + 2 = 8
    // events.
    const std::vector<std::vector<InputEvent>> played = {
        {key(InputEvent::Type::KeyDown, KeyCode::Right)}, {}, {key(InputEvent::Type::KeyDown, KeyCode::Space), joy},
        {key(InputEvent::Type::KeyUp, KeyCode::Space), stick}, {finger}, {}, {lift, key(InputEvent::Type::KeyUp, KeyCode::Right)}};
    TempDir dir;
    const fs::path file = dir.path / "run.txt";
    {
        // The recorder lives only in this block, so it is destroyed before the file is loaded
        // below.
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(file.string(), error)) << error;
        // Events are recorded by time in seconds and come back by frame, so the times must survive
        // being written as text: frame 2 is stored as about 0.0333 s and must load as frame 2
        // again.
        for (size_t f = 0; f < played.size(); ++f) recorder.record(static_cast<double>(f) / 60.0, played[f]);
    }
    const InputScript script = InputScript::load(file, 60);
    EXPECT_EQ(script.eventCount(), 8u);
    for (size_t f = 0; f < played.size(); ++f) {
        // A new Input for each frame and no step, so its queue holds just what this frame was fed,
        // in order.
        Input replay;
        script.feed(f, replay);
        // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(replay.queued().size(), played[f].size()) << "frame " << f;
        for (size_t i = 0; i < played[f].size(); ++i) {
            // Every field is compared, even those the event's type does not use, so these must
            // come back with their default values.
            const InputEvent &a = played[f][i], &b = replay.queued()[i];
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.key, b.key);
            EXPECT_EQ(a.button, b.button);
            EXPECT_FLOAT_EQ(a.value, b.value);
            EXPECT_EQ(a.touchId, b.touchId);
            EXPECT_FLOAT_EQ(a.position.x, b.position.x);
            EXPECT_FLOAT_EQ(a.position.y, b.position.y);
        }
    }
    std::string error;
    InputRecorder nowhere;
    // A file that cannot be created is reported by the return value and the text, not by an
    // exception.
    EXPECT_FALSE(nowhere.open((dir.path / "no" / "such" / "run.txt").string(), error));
    EXPECT_NE(error.find("run.txt"), std::string::npos) << error;
    EXPECT_THROW(parseOptions({"--headless", "--record", "x.txt"}), UsageError) << "recording is for a window";
}

TEST(Runner, OverviewDrawsTheWholeLevelIntoOnePicture) {
    TempDir dir;
    const fs::path png = dir.path / "Level01.png";
    ASSERT_EQ(runBinary("--overview Level01 " + png.string() + " --data-dir " + dir.path.string(), dir.path / "err.txt"), 0)
        << readAll(dir.path / "err.txt");
    SDL_Surface* picture = IMG_Load(png.string().c_str());
    ASSERT_NE(picture, nullptr);
    // The expected size is taken from the map itself, so the test still holds after the level is
    // made larger or smaller. At 16 pixels a tile, a map 100 tiles wide would need a picture 1600
    // wide.
    const auto map = nlohmann::json::parse(readAll(fs::path(CANOPY_SOURCE_DIR) / "assets" / "scenes" / "Level01.tmj"));
    const int width = map["width"], height = map["height"];
    EXPECT_EQ(picture->w, width * 16) << "every tile of the " << width << " x " << height
                                      << " map at one pixel an art pixel";
    EXPECT_EQ(picture->h, height * 16);
    SDL_FreeSurface(picture);

    // A picture that cannot be written, here because its folder does not exist, ends with 1. An
    // unknown level below ends with 2, as the bad command lines do.
    EXPECT_EQ(runBinary("--overview Level01 " + (dir.path / "no" / "x.png").string() + " --data-dir " + dir.path.string(),
                        dir.path / "err.txt"),
              1);
    EXPECT_NE(readAll(dir.path / "err.txt").find("--overview"), std::string::npos);
    EXPECT_EQ(runBinary("--overview NoSuchLevel x.png --data-dir " + dir.path.string(), dir.path / "err.txt"), 2);
    EXPECT_NE(readAll(dir.path / "err.txt").find("NoSuchLevel"), std::string::npos);
}

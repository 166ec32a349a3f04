#include "engine/platform/platform.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

namespace canopy {
namespace fs = std::filesystem;

namespace {

// The home folder the account database gives the user running the game.
std::string accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return {};
    return found->pw_dir;
}

// A scratch folder of our own under `parent`; empty when none can be made.
fs::path makeScratchFolder(const fs::path& parent) {
    if (parent.empty() || !parent.is_absolute()) return {};
    std::string pattern = (parent / "canopy-data-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Makes `folder` and its missing parents, each flushed into its parent so
// that a power cut cannot lose the folder once a save has gone into it.
void makeFolder(const fs::path& folder, std::error_code& ec) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, ec);
    if (ec) return;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const fs::path parent = it->parent_path().empty() ? fs::path(".") : it->parent_path();
        if (std::string why; !platform::syncFolder(parent.string(), why))
            logWarning(why + " after making " + it->string() + "; a power cut could undo it");
    }
}

}  // namespace

fs::path dataFolderFrom(const char* xdgDataHome, const char* home, const std::string& accountHome) {
    // Relative values are ignored: they would depend on the working folder.
    auto absolute = [](const char* s) { return s && s[0] == '/'; };
    if (absolute(xdgDataHome)) return fs::path(xdgDataHome) / "canopy";
    if (absolute(home)) return fs::path(home) / ".local" / "share" / "canopy";
    if (absolute(accountHome.c_str())) return fs::path(accountHome) / ".local" / "share" / "canopy";
    return {};
}

fs::path defaultDataFolder() { return dataFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), accountHome()); }

Platform& Platform::of(Engine& engine) {
    if (auto* p = engine.subsystem<Platform>()) return *p;
    return engine.addSubsystem<Platform>(engine, engine.config().dataDir);
}

Platform::Platform(Engine& engine, fs::path dataFolder, bool logToFile)
    : engine_(engine), dataFolder_(std::move(dataFolder)) {
    std::error_code ec;
    if (dataFolder_.empty()) {
        // The game binary always names its folder; an engine made in a test
        // without one must not touch the player's real progress.
        // The folder is private (mkdtemp), never a fixed name in the shared /tmp.
        const fs::path tmp = fs::temp_directory_path(ec);
        dataFolder_ = makeScratchFolder(ec ? fs::path() : tmp);
        if (dataFolder_.empty()) dataFolder_ = makeScratchFolder("/tmp");
        if (dataFolder_.empty()) throw std::runtime_error("cannot make a scratch data folder in the temporary folder");
        scratch_ = true;
    }
    makeFolder(dataFolder_, ec);
    if (ec || !fs::is_directory(dataFolder_, ec))
        logError("cannot make the data folder " + dataFolder_.string() + ": " + (ec ? ec.message() : "not a folder") +
                 "; saves and preferences will not be kept");
    // The log comes first, so that every problem met below reaches it.
    if (logToFile) log_.start(dataFolder_);
    const auto stale = platform::removeStaleTemporaries(dataFolder_.string(), kStaleAfter);
    for (const std::string& name : stale)
        logInfo("removed " + (dataFolder_ / name).string() + ", left behind by a write that was cut short");
    prefs_ = std::make_unique<platform::Preferences>(dataFolder_ / "preferences.txt");
}

Platform::~Platform() {
    log_.stop();
    if (!scratch_) {
        prefs_->flush();
        return;
    }
    prefs_.reset();
    std::error_code ec;
    fs::remove_all(dataFolder_, ec);
}

void Platform::quit() { engine_.quit(); }

void Platform::requestOrientation(ScreenOrientation o) {
    orientation_ = o;
    if (orientationLogged_) return;
    orientationLogged_ = true;
    static constexpr const char* names[] = {"portrait", "portrait upside down", "landscape left", "landscape right",
                                            "auto-rotation"};
    logInfo(std::string("screen orientation ") + names[static_cast<int>(o)] +
            " asked for; a desktop window keeps its shape");
}

void Platform::endFrame(Engine&) {
    if (prefs_->pending() && !prefs_->stuck()) prefs_->flush();
}

}  // namespace canopy

#include "engine/platform/platform.h"

#include <stdlib.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace canopy {
namespace fs = std::filesystem;

fs::path defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "canopy";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".local" / "share" / "canopy";
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    return (ec ? fs::path("/tmp") : tmp) / "canopy";
}

Platform& Platform::of(Engine& engine) {
    if (auto* p = engine.subsystem<Platform>()) return *p;
    return engine.addSubsystem<Platform>(engine, engine.config().dataDir);
}

Platform::Platform(Engine& engine, fs::path dataFolder) : engine_(engine), dataFolder_(std::move(dataFolder)) {
    std::error_code ec;
    if (dataFolder_.empty()) {
        // The game binary always names its folder; an engine made in a test
        // without one must not touch the player's real progress.
        std::string pattern = (fs::temp_directory_path(ec) / "canopy-data-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) {
            dataFolder_ = pattern;
            scratch_ = true;
        } else {
            dataFolder_ = fs::temp_directory_path(ec) / "canopy-data";
        }
    }
    fs::create_directories(dataFolder_, ec);
    if (ec || !fs::is_directory(dataFolder_, ec))
        logError("cannot make the data folder " + dataFolder_.string() + ": " + (ec ? ec.message() : "not a folder") +
                 "; saves and preferences will not be kept");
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

void Platform::endFrame(Engine&) {
    if (prefs_->pending() && !prefs_->stuck()) prefs_->flush();
}

}  // namespace canopy

#include "engine/platform/platform.h"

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
    const fs::path folder = engine.config().dataDir.empty() ? defaultDataFolder() : engine.config().dataDir;
    return engine.addSubsystem<Platform>(engine, folder);
}

Platform::Platform(Engine& engine, fs::path dataFolder) : engine_(engine), dataFolder_(std::move(dataFolder)) {
    if (dataFolder_.empty()) dataFolder_ = defaultDataFolder();
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    if (ec || !fs::is_directory(dataFolder_, ec))
        logError("cannot make the data folder " + dataFolder_.string() + ": " + (ec ? ec.message() : "not a folder") +
                 "; saves and preferences will not be kept");
    prefs_ = std::make_unique<platform::Preferences>(dataFolder_ / "preferences.txt");
}

Platform::~Platform() { prefs_->flush(); }

void Platform::quit() { engine_.quit(); }

void Platform::endFrame(Engine&) {
    if (prefs_->pending() && !prefs_->stuck()) prefs_->flush();
}

}  // namespace canopy

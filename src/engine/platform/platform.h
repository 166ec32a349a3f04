#pragma once
// What the game asks of the machine it runs on, without touching SDL: the
// per-application data folder, the preferences store, the host log,
// quitting, and the screen orientation.
//
//   Platform& p = Platform::of(engine);
//   p.prefs().set("level", 2);
//   std::string save = p.dataFolder().string() + "/saveGame.dat";
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/platform/host_log.h"
#include "engine/platform/preferences.h"

namespace canopy {

class Engine;

// A machine played by touch first (a phone or a tablet).
#if defined(__ANDROID__) || defined(__IPHONEOS__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
inline constexpr bool kTouchScreenDevice = true;
#else
inline constexpr bool kTouchScreenDevice = false;
#endif

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The data folder when none is given: $XDG_DATA_HOME/canopy, else
// $HOME/.local/share/canopy, else the same below the account's home folder.
// A relative XDG_DATA_HOME or HOME is ignored. Empty when there is no home
// at all: the caller refuses to start rather than guess a shared folder.
std::filesystem::path defaultDataFolder();
// The same rule from given values (defaultDataFolder reads the environment
// and the account database).
std::filesystem::path dataFolderFrom(const char* xdgDataHome, const char* home, const std::string& accountHome);

class Platform : public Subsystem {
public:
    // The engine's platform module, made on first use with the engine's data
    // folder (the game binary passes --data-dir or defaultDataFolder()). An
    // engine without one (a test's) gets a fresh temporary folder, removed
    // with the module.
    static Platform& of(Engine& engine);

    // With `logToFile` the log goes to "canopy.log" in the folder from the
    // start, before the preferences are read. Temporary files of writes that
    // were cut short (older than kStaleAfter) are removed.
    Platform(Engine& engine, std::filesystem::path dataFolder, bool logToFile = false);
    static constexpr std::chrono::seconds kStaleAfter{60};
    ~Platform() override;

    // Exists (made on start-up); its path as given, never empty.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    platform::Preferences& prefs() { return *prefs_; }
    // Starts copying the log to "canopy.log" in the data folder, keeping a
    // file already there as "canopy.previous.log".
    bool startLogFile() { return log_.start(dataFolder_); }
    const platform::HostLog& log() const { return log_; }

    // The application ends after the current frame.
    void quit();
    // On a phone this turns the screen. A desktop window stays as it is: the
    // request is recorded, and the first one of the run is logged.
    void requestOrientation(ScreenOrientation o);
    ScreenOrientation orientation() const { return orientation_; }

    // Changed preferences reach the disk at the end of the frame.
    void endFrame(Engine&) override;

private:
    Engine& engine_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<platform::Preferences> prefs_;
    platform::HostLog log_;
    ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
    bool orientationLogged_ = false;
    bool scratch_ = false;
};

}  // namespace canopy

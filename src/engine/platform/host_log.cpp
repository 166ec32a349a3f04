#include "engine/platform/host_log.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace canopy::platform {

bool HostLog::start(const std::filesystem::path& folder) {
    stop();
    path_ = folder / "canopy.log";
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) std::filesystem::rename(path_, folder / "canopy.previous.log", ec);
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        logError("cannot open the log file " + path_.string() + ": " + std::strerror(errno));
        return false;
    }
    std::FILE* f = file_;
    sink_ = addLogSink([f](LogLevel level, std::string_view text) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(f, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        // A crash must not take the last lines with it.
        std::fflush(f);
    });
    return true;
}

void HostLog::stop() {
    if (!file_) return;
    removeLogSink(sink_);
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace canopy::platform

#include "engine/platform/host_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace canopy::platform {

bool HostLog::start(const std::filesystem::path& folder) {
    stop();
    path_ = folder / "canopy.log";
    std::error_code ec;
    // Whatever stands at the name (a symlink too) is moved aside, not followed.
    if (std::filesystem::symlink_status(path_, ec).type() != std::filesystem::file_type::not_found) {
        std::filesystem::rename(path_, folder / "canopy.previous.log", ec);
        if (ec) (void)::unlink(path_.c_str());
    }
    // A new file only: never through a link planted at the name, never into
    // a file another process put there meanwhile.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    file_ = fd < 0 ? nullptr : ::fdopen(fd, "w");
    if (!file_) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        logError("cannot open the log file " + path_.string() + ": " + std::strerror(err));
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

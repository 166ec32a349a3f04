#pragma once
// The host log's file in the data folder ("canopy.log"), beside standard
// error. Each run starts a fresh file; the previous run's file is kept as
// "canopy.previous.log".
#include <cstdio>
#include <filesystem>
#include <string>

namespace canopy::platform {

class HostLog {
public:
    HostLog() = default;
    ~HostLog() { stop(); }
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;

    // Opens the file in `folder` and starts copying every log line to it.
    // Returns false (and says why on the log) when the file cannot be opened.
    bool start(const std::filesystem::path& folder);
    void stop();
    bool running() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    int sink_ = 0;
    std::filesystem::path path_;
};

}  // namespace canopy::platform

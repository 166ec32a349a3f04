#include "engine/core/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace canopy {
namespace {
struct SinkEntry { int id; LogSink sink; };
std::vector<SinkEntry>& sinks() { static std::vector<SinkEntry> s; return s; }
bool& toStderr() { static bool on = true; return on; }
int& nextId() { static int id = 1; return id; }
}  // namespace

void logLine(LogLevel level, std::string_view text) {
    if (toStderr()) {
        const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    // Copy so a sink may add or remove sinks while being called.
    auto current = sinks();
    for (auto& e : current) e.sink(level, text);
}

int addLogSink(LogSink sink) {
    const int id = nextId()++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void removeLogSink(int id) {
    auto& s = sinks();
    std::erase_if(s, [id](const SinkEntry& e) { return e.id == id; });
}

void setLogToStderr(bool on) { toStderr() = on; }

}  // namespace canopy

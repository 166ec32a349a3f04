#pragma once
// The host log: one plain line per call. Standard error by default; the
// platform layer adds the log file in the data folder as a second sink.
#include <functional>
#include <string>
#include <string_view>

namespace canopy {

enum class LogLevel { Info, Warning, Error };

void logLine(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) { logLine(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { logLine(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logLine(LogLevel::Error, text); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Adds a sink and returns its id; sinks see every line after they are added.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Standard error is on by default; tests turn it off to keep their output short.
void setLogToStderr(bool on);

}  // namespace canopy

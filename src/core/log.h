#pragma once
// The engine's log: levels, and sinks that receive every line (stderr by default; the runner adds
// stdout or a file, tests add a recorder).
#include <functional>
#include <string>

namespace nh {

enum class LogLevel { Debug, Info, Warning, Error };

namespace log {
using Sink = std::function<void(LogLevel, const std::string&)>;
void write(LogLevel level, const std::string& line);
inline void debug(const std::string& s) {
    write(LogLevel::Debug, s);
}
inline void info(const std::string& s) {
    write(LogLevel::Info, s);
}
inline void warning(const std::string& s) {
    write(LogLevel::Warning, s);
}
inline void error(const std::string& s) {
    write(LogLevel::Error, s);
}
// Returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);
// Replaces the default stderr sink (the headless runner writes to stdout instead).
void setDefaultSinkEnabled(bool on);
void setMinimumLevel(LogLevel level);
const char* levelName(LogLevel level);
} // namespace log

} // namespace nh

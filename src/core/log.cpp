/*
 * Sends log lines to stderr and to registered sinks, from one shared state. A line below the
 * minimum level is dropped before either sees it; the starting minimum is Info, so debug lines are
 * dropped until it is lowered.
 */
#include "core/log.h"

#include <cstdio>
#include <map>

namespace nh::log {
namespace {
struct State {
    std::map<int, Sink> sinks;
    int next = 1;
    bool defaultSink = true;
    LogLevel minimum = LogLevel::Info;
};
// Built on first use, so logging works even during the start-up of other static objects.
State& state() {
    static State s;
    return s;
}
} // namespace

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void write(LogLevel level, const std::string& line) {
    State& s = state();
    if (level < s.minimum) return;
    if (s.defaultSink) {
        if (level == LogLevel::Info)
            std::fprintf(stderr, "%s\n", line.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    }
    // A sink may remove itself while being called.
    auto copy = s.sinks;
    for (auto& [id, sink] : copy) sink(level, line);
}

int addSink(Sink sink) {
    State& s = state();
    s.sinks[s.next] = std::move(sink);
    // Ids count up from 1 and are not reused after removal.
    return s.next++;
}
void removeSink(int id) {
    state().sinks.erase(id);
}
void setDefaultSinkEnabled(bool on) {
    state().defaultSink = on;
}
void setMinimumLevel(LogLevel level) {
    state().minimum = level;
}

} // namespace nh::log

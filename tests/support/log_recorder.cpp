/*
 * Keeps log lines in memory through a sink that appends to lines_. The sink captures this, so the
 * destructor must remove it before the recorder is gone.
 */
#include "support/log_recorder.h"

namespace nh::test {

LogRecorder::LogRecorder() {
    sink_ = log::addSink([this](LogLevel l, const std::string& s) { lines_.push_back({l, s}); });
}
LogRecorder::~LogRecorder() {
    log::removeSink(sink_);
}

int LogRecorder::count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

bool LogRecorder::contains(const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace nh::test

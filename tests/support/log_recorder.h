#pragma once
// Records log lines while alive, so a test can assert on what the engine said.
#include <string>
#include <vector>

#include "core/log.h"

namespace nh::test {

class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int count(LogLevel level) const;
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sink_;
};

} // namespace nh::test

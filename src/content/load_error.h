#pragma once
// Where in the scene data something went wrong, for messages that name the file, line, object
// path, component and field.
#include <string>
#include <vector>

namespace nh::content {

struct LoadError {
    std::string file;
    int line = 0; // 0 when unknown
    std::string objectPath;
    std::string component;
    std::string field;
    std::string message;

    std::string text() const;
};

class LoadErrors {
public:
    void add(LoadError e) { errors_.push_back(std::move(e)); }
    bool empty() const { return errors_.empty(); }
    const std::vector<LoadError>& all() const { return errors_; }
    std::string text() const;

private:
    std::vector<LoadError> errors_;
};

} // namespace nh::content

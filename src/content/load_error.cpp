/*
 * Formats a load error as a single line of text, leaving out the parts that are empty, and a
 * collection of them as one line each.
 */
#include "content/load_error.h"

namespace nh::content {

std::string LoadError::text() const {
    std::string s = file;
    if (line > 0) {
        s += ':';
        s += std::to_string(line);
    }
    s += ": ";
    if (!objectPath.empty()) s += "object " + objectPath;
    if (!component.empty()) s += (objectPath.empty() ? "" : ", ") + std::string("component ") + component;
    if (!field.empty()) s += ", field " + field;
    if (!objectPath.empty() || !component.empty()) s += ": ";
    return s + message;
}

std::string LoadErrors::text() const {
    std::string s;
    for (auto& e : errors_) s += e.text() + "\n";
    return s;
}

} // namespace nh::content

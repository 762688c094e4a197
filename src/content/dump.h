#pragma once
// The state of a run as one JSON document: time, statics, every object with its components'
// registered fields, and what the services report. Same run, same text.
#include <string>

#include "content/value_json.h"
#include "core/runtime.h"

namespace nh::content {

json dumpState(const Runtime& runtime);
std::string dumpText(const Runtime& runtime);
bool writeDump(const Runtime& runtime, const std::string& path);

} // namespace nh::content

#pragma once
// The component registry as JSON (`nighthouse --describe-types`): every registered component with
// its fields (type, read-only or designer data), messages, routines and delayed calls, so tools
// that write scene files can check their names against the game's.
#include <nlohmann/json.hpp>

namespace nh::app {

// Registers every component first.
nlohmann::ordered_json describeTypes();

} // namespace nh::app

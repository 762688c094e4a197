#pragma once
// Engine-internal: Detour trusts every count and index in a tile it is given, so a tile read from
// disk is checked whole before it is handed over.
#include <cstdint>
#include <string>
#include <vector>

namespace nh {

// True when every array the header claims fits the blob and every index stays inside its array;
// otherwise false with the first fault in `why`.
bool navTileIsSound(const std::vector<uint8_t>& data, std::string* why);

} // namespace nh

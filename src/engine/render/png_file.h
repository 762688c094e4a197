#pragma once
// Screenshots on disk: RGBA pixels, rows from the top, as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace nh {
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
} // namespace nh

// Navigation cache files: as found on disk, and resealed (right input hash, right checksum) so the
// reader past the checksum is reached too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/nav/nav_cache.h"

namespace {
uint64_t fnv1a(const uint8_t* p, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nh::NavBuildSettings settings;
    std::vector<uint8_t> bytes(data, data + size);
    nh::NavCache::deserialize(bytes, 0, settings);
    // magic, version, input hash, ..., checksum
    if (size < 4 + 4 + 8 + 8) return 0;
    uint64_t hash = 0;
    std::memcpy(&hash, bytes.data() + 8, sizeof hash);
    const uint64_t sum = fnv1a(bytes.data(), bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, sizeof sum);
    nh::NavCache::deserialize(bytes, hash, settings);
    return 0;
}

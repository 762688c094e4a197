// WAVE data as a damaged or hostile file holds it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = nh::decodeWav(std::span<const uint8_t>(data, size), "fuzz", error);
    if (!clip && error.empty()) __builtin_trap();
    return 0;
}

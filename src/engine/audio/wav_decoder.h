#pragma once
// A strict reader of RIFF WAVE data: PCM 8 or 16 bit and 32-bit float, mono or stereo, plain or
// "extensible" headers. Anything malformed or unsupported is refused with a reason.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace nh {

// Null on failure, with `error` saying why.
std::shared_ptr<AudioClip> decodeWav(std::span<const uint8_t> bytes, const std::string& name,
                                     std::string& error);

} // namespace nh

#pragma once
// Ogg Vorbis data decoded whole into a clip (mono or stereo), through stb_vorbis.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace nh {

// Null on failure, with `error` saying why.
std::shared_ptr<AudioClip> decodeVorbis(std::span<const uint8_t> bytes, const std::string& name,
                                        std::string& error);

} // namespace nh

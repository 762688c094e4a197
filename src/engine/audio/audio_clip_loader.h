#pragma once
// Reads a sound file into a clip, telling WAV from Ogg Vorbis by its first bytes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace nh {

// Null on failure, with `error` saying why.
std::shared_ptr<AudioClip> decodeAudioClip(std::span<const uint8_t> bytes, const std::string& name,
                                           std::string& error);
// The clip is named after the file, without folder or extension.
std::shared_ptr<AudioClip> loadAudioClip(const std::string& path, std::string& error);

} // namespace nh

/*
 * Picks a decoder by comparing the first four bytes with each container's signature, then passes
 * it the whole buffer. loadAudioClip adds the disk side: it checks the size before reading, so an
 * oversized file is refused without being pulled into memory, and it puts the path in front of
 * whatever error the decoding gives.
 */
#include "engine/audio/audio_clip_loader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/vorbis_decoder.h"
#include "engine/audio/wav_decoder.h"

namespace nh {

namespace {
constexpr size_t kMaxFileBytes = size_t(256) << 20;
bool startsWith(std::span<const uint8_t> b, const char* magic) {
    // The size test comes first so that memcmp does not read past a short or empty buffer.
    return b.size() >= 4 && std::memcmp(b.data(), magic, 4) == 0;
}
} // namespace

std::shared_ptr<AudioClip> decodeAudioClip(std::span<const uint8_t> bytes, const std::string& name,
                                           std::string& error) {
    if (startsWith(bytes, "RIFF")) return decodeWav(bytes, name, error);
    if (startsWith(bytes, "OggS")) return decodeVorbis(bytes, name, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

std::shared_ptr<AudioClip> loadAudioClip(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        error = path + ": too large for a sound clip";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that failed to open has its failbit set and yields no bytes, so it ends here instead
    // of reaching the decoder check.
    if (!in.good() && !in.eof()) {
        error = path + ": could not be read";
        return nullptr;
    }
    auto clip = decodeAudioClip(bytes, std::filesystem::path(path).stem().string(), error);
    if (!clip) error = path + ": " + error;
    return clip;
}

} // namespace nh

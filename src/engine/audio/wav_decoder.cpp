/*
 * Checks the RIFF header, walks the chunks up to the size it declares, and turns the data chunk
 * into float samples for a clip. The fmt chunk must come once and before the single data chunk,
 * because readFormat's result decides how the data is read. Each failure sets `error` and returns
 * null at once, so a clip is built only after every check and every sample has passed.
 */
#include "engine/audio/wav_decoder.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace nh {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxRate = 384000;
// The tail that every "extensible" sub-format GUID shares after its two-byte format code.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian whatever the host: bytes 44 AC (hex) give 0xAC44, 44100. Neither reader checks
// bounds, so callers must have compared the size first.
uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}
bool tagIs(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(&b[at], tag, 4) == 0;
}
// For error messages: bytes outside printable ASCII show as '?', so a corrupt tag cannot garble
// the log.
std::string tagText(std::span<const uint8_t> b, size_t at) {
    std::string s;
    for (size_t i = 0; i < 4; ++i) s += (b[at + i] >= 32 && b[at + i] < 127) ? char(b[at + i]) : '?';
    return s;
}

struct Format {
    uint16_t code = 0; // PCM or float, after resolving an extensible header
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Reads the 16 common bytes, resolves an extensible header to its real code, then accepts only the
// encodings sampleAt can convert.
std::optional<Format> readFormat(std::span<const uint8_t> chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "fmt chunk is " + std::to_string(chunk.size()) + " bytes, needs at least 16";
        return std::nullopt;
    }
    Format f;
    f.code = u16(chunk, 0);
    f.channels = u16(chunk, 2);
    const uint32_t rate = u32(chunk, 4);
    const uint32_t byteRate = u32(chunk, 8);
    const uint16_t blockAlign = u16(chunk, 12);
    f.bits = u16(chunk, 14);
    if (f.code == kFormatExtensible) {
        // 40 bytes are the 16 common ones, a 2-byte extension size at offset 16 and the 22-byte
        // extension it must announce. The sub-format GUID fills bytes 24 to 39: the code first,
        // then the tail compared below.
        if (chunk.size() < 40 || u16(chunk, 16) < 22) {
            error = "extensible fmt chunk is too short";
            return std::nullopt;
        }
        if (std::memcmp(&chunk[26], kGuidTail, sizeof kGuidTail) != 0) {
            error = "extensible fmt chunk has an unknown sub-format";
            return std::nullopt;
        }
        f.code = u16(chunk, 24);
    }
    // Tested after the code is resolved, so a sub-format that is itself "extensible" fails here as
    // unsupported.
    const bool pcm = f.code == kFormatPcm && (f.bits == 8 || f.bits == 16);
    const bool flt = f.code == kFormatFloat && f.bits == 32;
    if (!pcm && !flt) {
        error = "unsupported encoding (format " + std::to_string(f.code) + ", " + std::to_string(f.bits) +
                " bits): only PCM 8/16-bit and float 32-bit are read";
        return std::nullopt;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = std::to_string(f.channels) + " channels: only mono and stereo are read";
        return std::nullopt;
    }
    if (rate == 0 || rate > uint32_t(kMaxRate)) {
        error = "sample rate " + std::to_string(rate) + " is out of range";
        return std::nullopt;
    }
    f.rate = int(rate);
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, and 176400 bytes a second at 44100. The
    // limits above keep rate * frameBytes within 384000 * 8, so the product cannot wrap.
    const uint32_t frameBytes = uint32_t(f.channels * f.bits / 8);
    if (blockAlign != frameBytes || byteRate != rate * frameBytes) {
        error = "block align or byte rate does not match the channels and bits";
        return std::nullopt;
    }
    return f;
}

// `index` counts single samples, not frames. The default case means 32-bit float, since readFormat
// lets no other depth through.
float sampleAt(std::span<const uint8_t> data, size_t index, const Format& f) {
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 about 0.992.
        return (float(data[index]) - 128.0f) / 128.0f;
    case 16:
        // The int16_t cast restores the sign: 0x8000 becomes -32768, then -1.0.
        return float(int16_t(u16(data, index * 2))) / 32768.0f;
    default: {
        const uint32_t raw = u32(data, index * 4);
        float v;
        std::memcpy(&v, &raw, sizeof v);
        return v;
    }
    }
}

} // namespace

std::shared_ptr<AudioClip> decodeWav(std::span<const uint8_t> bytes, const std::string& name,
                                     std::string& error) {
    error.clear();
    if (bytes.size() < 12) {
        error = "too short for a RIFF header";
        return nullptr;
    }
    if (!tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    // 64 bits wide so that adding 8 cannot wrap for a size near 4 GB. The size counts from byte 8
    // and so includes the 4 bytes of "WAVE", hence the minimum.
    const uint64_t riffSize = u32(bytes, 4);
    if (riffSize < 4 || riffSize + 8 > bytes.size()) {
        error = "RIFF size " + std::to_string(riffSize) + " does not fit the " +
                std::to_string(bytes.size()) + "-byte file";
        return nullptr;
    }
    // Bytes after the declared RIFF size are ignored.
    const size_t end = size_t(riffSize + 8);

    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t pos = 12;
    while (pos < end) {
        if (end - pos < 8) {
            error = "truncated chunk header at byte " + std::to_string(pos);
            return nullptr;
        }
        const uint32_t size = u32(bytes, pos + 4);
        const size_t body = pos + 8;
        // Compared by subtraction: the header check above guarantees body <= end, so nothing
        // underflows, and a huge size cannot overflow a sum.
        if (size > end - body) {
            error = "chunk '" + tagText(bytes, pos) + "' runs past the end of the file";
            return nullptr;
        }
        auto chunk = bytes.subspan(body, size);
        // Chunks with other tags match neither branch and are stepped over.
        if (tagIs(bytes, pos, "fmt ")) {
            if (format) {
                error = "more than one fmt chunk";
                return nullptr;
            }
            format = readFormat(chunk, error);
            if (!format) return nullptr;
        } else if (tagIs(bytes, pos, "data")) {
            if (!format) {
                error = "data chunk before the fmt chunk";
                return nullptr;
            }
            if (haveData) {
                error = "more than one data chunk";
                return nullptr;
            }
            data = chunk;
            haveData = true;
        }
        // Chunks start on even offsets; the pad byte of the last one may be missing.
        pos = body + size + (size & 1u);
    }
    if (!format) {
        error = "no fmt chunk";
        return nullptr;
    }
    if (!haveData) {
        error = "no data chunk";
        return nullptr;
    }
    const size_t frameBytes = size_t(format->channels * format->bits / 8);
    if (data.size() % frameBytes != 0) {
        error = "data chunk of " + std::to_string(data.size()) + " bytes is not a whole number of " +
                std::to_string(frameBytes) + "-byte frames";
        return nullptr;
    }
    // Needs its own test, as zero bytes pass the whole-frame check above.
    if (data.empty()) {
        error = "no samples";
        return nullptr;
    }
    // Samples over all channels: 8 bytes of 16-bit stereo are 4 samples in 2 frames.
    const size_t count = data.size() / size_t(format->bits / 8);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = sampleAt(data, i, *format);
        // Only float data can fail here; the integer conversions always give finite values.
        if (!std::isfinite(samples[i])) {
            error = "sample " + std::to_string(i) + " is not a finite number";
            return nullptr;
        }
    }
    return AudioClip::fromSamples(name, format->channels, format->rate, std::move(samples));
}

} // namespace nh

// The WAV reader against files built byte by byte: each supported encoding, and a table of
// malformed files that must be refused with a reason instead of read or crashed on.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "engine/audio/wav_decoder.h"

namespace nh {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds WAV files in memory and gives them to decodeWav. The put functions append little-endian
// fields, the chunk builders form fmt and data bodies from them, and riff joins the chunks and
// fills in the sizes. One table compares decoded samples, a second looks for a reason in the error
// text, and a last test damages a good file at random from a fixed seed. Some bad files are made
// by patching bytes at fixed offsets, so those cases depend on the layout that fmt and riff
// produce.
void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Reads exactly four characters, so shorter names need trailing spaces, as in "fmt " and "id3 ".
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

// The body leaves out the tag, size and pad byte, which riff adds. The tag is a bare pointer, so
// the text it points to must outlive the chunk, as string literals do.
struct Chunk {
    const char* tag;
    Bytes body;
};

Chunk fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second: 8000 Hz mono at 16 bits gives 16000.
    put32(b, rate * channels * bits / 8);
    // Bytes per frame, 4 for 16-bit stereo. Integer division makes it 0 for the 4-bit case.
    put16(b, uint16_t(channels * bits / 8));
    put16(b, bits);
    return {"fmt ", b};
}

// Extends the 16 plain fmt bytes to 40: a size field of 22, then the valid bits, the channel mask
// and a 16-byte GUID. The outer format code only says "extensible"; the real one sits in the first
// two bytes of the GUID.
Chunk extensible(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits, bool knownGuid = true) {
    Chunk c = fmt(0xFFFE, channels, rate, bits);
    put16(c.body, 22);
    put16(c.body, bits);
    // Speaker mask: 4 is front centre for mono, 3 is front left plus front right.
    put32(c.body, channels == 1 ? 4 : 3);
    put16(c.body, subFormat);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    c.body.insert(c.body.end(), tail, tail + 14);
    // Changes only the last GUID byte. The format code in front stays valid, so a reader that
    // looks at nothing else would wrongly accept the file.
    if (!knownGuid) c.body.back() ^= 0xFF;
    return c;
}

Chunk data16(std::initializer_list<int16_t> samples) {
    Bytes b;
    // The cast keeps the two's complement bits: -16384 becomes 0xC000 and is stored as 00 C0.
    for (int16_t s : samples) put16(b, uint16_t(s));
    return {"data", b};
}

Chunk dataFloat(std::initializer_list<float> samples) {
    Bytes b;
    for (float s : samples) {
        uint32_t raw;
        // Copies the bits rather than converting the value, so 0.25f goes out as 0x3E800000.
        std::memcpy(&raw, &s, 4);
        put32(b, raw);
    }
    return {"data", b};
}

// Odd chunks get their pad byte, as the format wants.
Bytes riff(const std::vector<Chunk>& chunks, bool padOdd = true) {
    Bytes body;
    putTag(body, "WAVE");
    for (const Chunk& c : chunks) {
        putTag(body, c.tag);
        // The size does not count the pad byte, so a reader must skip one byte more than it says
        // after an odd chunk.
        put32(body, uint32_t(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (padOdd && (c.body.size() & 1)) body.push_back(0);
    }
    Bytes file;
    putTag(file, "RIFF");
    // Counts everything after this field, the WAVE tag and pad bytes included, which is the file
    // length less 8.
    put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A file of 52 bytes: the RIFF header at 0, the fmt chunk at 12, the data tag at 36, its size at
// 40 and the samples from 44. The patched cases below rely on these offsets.
Bytes goodMono16() {
    return riff({fmt(1, 1, 8000, 16), data16({0, 16384, -16384, 32767})});
}

TEST(WavDecoder, ReadsEachSupportedEncoding) {
    struct Case {
        const char* what;
        Bytes file;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // 16-bit samples are divided by 32768, so 16384 gives 0.5 and 32767 falls just short of 1.
    // 8-bit samples are unsigned around 128, so 255 gives 127 / 128. Floats come through
    // unchanged, even 1.5, which is beyond full scale.
    const std::vector<Case> cases = {
        {"8-bit mono", riff({fmt(1, 1, 8000, 8), {"data", {0, 128, 255}}}), 1, 8000, {-1, 0, 127 / 128.0f}},
        {"8-bit, last pad byte missing",
         riff({fmt(1, 1, 8000, 8), {"data", {0, 128, 255}}}, false),
         1,
         8000,
         {-1, 0, 127 / 128.0f}},
        {"16-bit stereo",
         riff({fmt(1, 2, 44100, 16), data16({-32768, 32767, 0, 16384})}),
         2,
         44100,
         {-1, 32767 / 32768.0f, 0, 0.5f}},
        {"32-bit float mono",
         riff({fmt(3, 1, 22050, 32), dataFloat({0.25f, -0.5f, 1.5f})}),
         1,
         22050,
         {0.25f, -0.5f, 1.5f}},
        {"extensible 16-bit",
         riff({extensible(1, 1, 16000, 16), data16({16384, -8192})}),
         1,
         16000,
         {0.5f, -0.25f}},
        {"extensible float stereo",
         riff({extensible(3, 2, 48000, 32), dataFloat({0.1f, 0.2f})}),
         2,
         48000,
         {0.1f, 0.2f}},
        {"other chunks skipped, odd ones padded",
         riff({{"LIST", {1, 2, 3}},
               fmt(1, 1, 8000, 16),
               {"fact", {4, 0, 0, 0}},
               data16({100}),
               {"id3 ", {9}}}),
         1,
         8000,
         {100 / 32768.0f}},
    };
    for (const Case& c : cases) {
        std::string error;
        // The error text must stay empty on success, so a fresh string is used for each case.
        auto clip = decodeWav(c.file, "sound", error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_TRUE(error.empty()) << c.what;
        EXPECT_EQ(clip->name, "sound");
        EXPECT_EQ(clip->channels, c.channels) << c.what;
        EXPECT_EQ(clip->frequency, c.rate) << c.what;
        // Stops the test on a mismatch, since the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(clip->samples.size(), c.samples.size()) << c.what;
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_FLOAT_EQ(clip->samples[i], c.samples[i]) << c.what;
        // The length counts frames, not samples: four stereo samples are two frames.
        EXPECT_DOUBLE_EQ(clip->lengthSeconds(), double(c.samples.size() / size_t(c.channels)) / c.rate)
            << c.what;
    }
}

TEST(WavDecoder, RefusesMalformedFilesWithAReason) {
    // The reason is only a fragment of the expected message, so the wording around it is free to
    // change.
    struct Case {
        const char* what;
        std::function<Bytes()> file;
        const char* reason;
    };
    // Takes the file by value and overwrites four bytes, low byte first. With at(), a wrong offset
    // throws instead of writing outside the file.
    auto patched = [](Bytes b, size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) b.at(at + i) = uint8_t(value >> (8 * i));
        return b;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }, "too short"},
        {"eleven bytes",
         [] {
             Bytes b = goodMono16();
             // One byte less than the 12 that the RIFF tag, the size and the WAVE tag need.
             b.resize(11);
             return b;
         },
         "too short"},
        {"big-endian RIFX",
         [] {
             Bytes b = goodMono16();
             b[3] = 'X';
             return b;
         },
         "not a RIFF WAVE"},
        {"AVI form",
         [] {
             Bytes b = goodMono16();
             std::memcpy(&b[8], "AVI ", 4);
             return b;
         },
         "not a RIFF WAVE"},
        {"RIFF size past the end",
         [&] {
             Bytes b = goodMono16();
             // The right value is 44; writing 52 claims eight bytes that are not there.
             return patched(b, 4, uint32_t(b.size()));
         },
         "does not fit"},
        {"truncated file",
         [] {
             Bytes b = goodMono16();
             // The size field still says 44, but only 42 bytes follow it now.
             b.erase(b.end() - 2, b.end());
             return b;
         },
         "does not fit"},
        {"chunk past the end",
         [&] {
             Bytes b = goodMono16();
             // Offset 40 is the size of the data chunk. It claims 100 bytes where 8 follow, while
             // the RIFF size stays correct.
             return patched(b, 40, 100);
         },
         "runs past the end"},
        {"truncated chunk header",
         [&] {
             Bytes b = goodMono16();
             b.insert(b.end(), {'J', 'U', 'N', 'K'});
             // The four added bytes are a tag with no size after it. The RIFF size is raised to 48
             // to match, so the outer size check passes and the fault is left for the walk over
             // the chunks.
             return patched(b, 4, uint32_t(b.size() - 8));
         },
         "truncated chunk header"},
        {"fmt too short",
         [] {
             Chunk f = fmt(1, 1, 8000, 16);
             f.body.resize(14);
             return riff({f, data16({1})});
         },
         "at least 16"},
        {"ADPCM",
         [] {
             return riff({fmt(2, 1, 8000, 4), {"data", {1, 2}}});
         },
         "unsupported encoding"},
        {"24-bit PCM",
         [] {
             return riff({fmt(1, 1, 8000, 24), {"data", {1, 2, 3}}});
         },
         "unsupported encoding"},
        {"64-bit float",
         [] {
             return riff({fmt(3, 1, 8000, 64), {"data", Bytes(8)}});
         },
         "unsupported encoding"},
        {"three channels",
         [] {
             return riff({fmt(1, 3, 8000, 16), data16({1, 2, 3})});
         },
         "channels"},
        {"no channels",
         [] {
             return riff({fmt(1, 0, 8000, 16), data16({1})});
         },
         "channels"},
        {"rate 0",
         [] {
             return riff({fmt(1, 1, 0, 16), data16({1})});
         },
         "sample rate"},
        {"rate far too high",
         [] {
             return riff({fmt(1, 1, 10000000, 16), data16({1})});
         },
         "sample rate"},
        {"block align wrong",
         [] {
             Chunk f = fmt(1, 2, 8000, 16);
             // Low byte of the block align: 2, where 16-bit stereo needs 4.
             f.body[12] = 2;
             return riff({f, data16({1, 2})});
         },
         "block align"},
        {"byte rate wrong",
         [] {
             Chunk f = fmt(1, 1, 8000, 16);
             // Low byte of the byte rate: 16000 is 0x3E80, so this makes it 16001.
             f.body[8] = 1;
             return riff({f, data16({1, 2})});
         },
         "byte rate"},
        {"unknown extensible GUID",
         [] {
             return riff({extensible(1, 1, 8000, 16, false), data16({1})});
         },
         "sub-format"},
        {"short extensible header",
         [] {
             Chunk f = extensible(1, 1, 8000, 16);
             // The GUID starts at byte 24, so a cut at 30 leaves only six of its bytes.
             f.body.resize(30);
             return riff({f, data16({1})});
         },
         "too short"},
        {"data before fmt",
         [] {
             return riff({data16({1}), fmt(1, 1, 8000, 16)});
         },
         "before the fmt"},
        {"two fmt chunks",
         [] {
             return riff({fmt(1, 1, 8000, 16), fmt(1, 1, 8000, 16), data16({1})});
         },
         "more than one fmt"},
        {"two data chunks",
         [] {
             return riff({fmt(1, 1, 8000, 16), data16({1}), data16({2})});
         },
         "more than one data"},
        {"no chunks", [] { return riff({}); }, "no fmt"},
        {"no data", [] { return riff({fmt(1, 1, 8000, 16)}); }, "no data chunk"},
        {"half a frame",
         [] {
             // Three samples are 6 bytes, one and a half stereo frames of 4.
             return riff({fmt(1, 2, 8000, 16), data16({1, 2, 3})});
         },
         "whole number"},
        {"no samples",
         [] {
             return riff({fmt(1, 1, 8000, 16), {"data", {}}});
         },
         "no samples"},
        {"NaN sample",
         [] {
             // The first sample is valid, so the check has to look beyond it.
             return riff({fmt(3, 1, 8000, 32), dataFloat({0.5f, std::numeric_limits<float>::quiet_NaN()})});
         },
         "not a finite"},
        {"infinite sample",
         [] {
             return riff({fmt(3, 1, 8000, 32), dataFloat({INFINITY})});
         },
         "not a finite"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = decodeWav(c.file(), "bad", error);
        EXPECT_FALSE(clip) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": got \"" << error << "\"";
    }
}

TEST(WavDecoder, CorruptedBytesAreReadOrRefusedButNeverCrash) {
    // 68 bytes, with an odd chunk in front so that the damage can also upset the skipping of
    // chunks and padding.
    const Bytes good = riff({{"LIST", {1, 2, 3}}, fmt(1, 2, 8000, 16), data16({1, 2, 3, 4, 5, 6})});
    // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    int refused = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes b = good;
        // One to four bytes are overwritten. A new value can equal the old one, so a round may
        // leave the file as it was.
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i) b[random() % b.size()] = uint8_t(random());
        // About a quarter of the rounds also cut the file to between 0 and 67 bytes.
        if (random() % 4 == 0) b.resize(random() % b.size());
        std::string error;
        auto clip = decodeWav(b, "fuzz", error);
        if (!clip) {
            EXPECT_FALSE(error.empty());
            ++refused;
            continue;
        }
        // Damage can still leave a readable file, for instance when it hits only samples. What
        // came out is then not compared, but it must be mono or stereo, have a positive rate and
        // hold whole frames.
        EXPECT_TRUE(clip->channels == 1 || clip->channels == 2);
        EXPECT_GT(clip->frequency, 0);
        EXPECT_EQ(clip->samples.size() % size_t(clip->channels), 0u);
    }
    // If nothing were refused, the damage would not be reaching the decoder's checks and the test
    // would prove little.
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace nh

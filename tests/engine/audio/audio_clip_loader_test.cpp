// Sound files into clips: a real Ogg Vorbis file decoded through stb_vorbis, the choice of
// decoder by the file's first bytes, and files that are missing or broken.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip_loader.h"
#include "engine/audio/vorbis_decoder.h"

namespace nh {
namespace {

// A quarter second of a 440 Hz sine at 22050 Hz, mono, amplitude 12000/32768.
const std::string kTone = std::string(NH_SOURCE_DIR) + "/tests/engine/audio/data/tone_440_mono.ogg";

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they rely on the bytes. Binary mode keeps the bytes free of line-end translation.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioClipLoader, DecodesAnOggVorbisToneToItsRateLengthAndPitch) {
    std::string error;
    auto clip = loadAudioClip(kTone, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "tone_440_mono");
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_NEAR(clip->length(), 0.25, 0.01);
    float peak = 0;
    int crossings = 0;
    // Peak and zero crossings stand in for a sample-by-sample comparison, which a lossy codec
    // would not pass. The peak checks the loudness and the crossings check the pitch.
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        peak = std::max(peak, std::fabs(clip->samples[i]));
        // Zero counts as non-negative, so a sample that lands exactly on zero adds one crossing
        // and not two. A quarter second at 440 Hz gives 2 * 440 * 0.25 = 220 crossings, and 6
        // either way are accepted.
        if (i > 0 && (clip->samples[i - 1] < 0) != (clip->samples[i] < 0)) ++crossings;
    }
    EXPECT_NEAR(peak, 12000 / 32768.0f, 0.08f);
    EXPECT_NEAR(crossings, 2 * 440 * 0.25, 6) << "a 440 Hz tone crosses zero 880 times a second";
}

TEST(AudioClipLoader, RefusesWhatItCannotRead) {
    const std::vector<uint8_t> tone = readAll(kTone);
    // One case below copies the first 200 bytes, which would run past the end of a shorter or
    // unreadable file.
    ASSERT_GT(tone.size(), 200u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, "neither"},
        {"an MP3", {'I', 'D', '3', 4, 0, 0, 0, 0}, "neither"},
        {"an Ogg page header and junk", {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9, 9, 9}, "Ogg Vorbis"},
        {"the first 200 bytes of a real file", {tone.begin(), tone.begin() + 200}, "Ogg Vorbis"},
        {"a broken WAV", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "RIFF"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeAudioClip(c.bytes, "bad", error)) << c.what;
        // The reason is matched as a fragment of the message, so the wording around it may change.
        // The fragment also shows which path refused the bytes: "neither" for an unknown start,
        // the format's own name once the first bytes have picked a decoder.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": got \"" << error << "\"";
    }
}

TEST(AudioClipLoader, AMissingFileNamesItsPath) {
    std::string error;
    EXPECT_FALSE(loadAudioClip("no/such/sound.ogg", error));
    EXPECT_NE(error.find("no/such/sound.ogg"), std::string::npos) << error;
}

TEST(AudioClipLoader, ATruncatedVorbisStreamDecodesOnlyWhatIsThere) {
    // Cut after its headers, a stream still yields its complete pages, never more.
    const std::vector<uint8_t> tone = readAll(kTone);
    std::string error;
    auto whole = decodeVorbis(tone, "whole", error);
    ASSERT_TRUE(whole) << error;
    // Half the file loses whole pages, while dropping one byte damages just the end. Either cut
    // may decode or fail, but a clip must not be longer than the whole one and a failure must
    // leave a message.
    for (size_t keep : {tone.size() / 2, tone.size() - 1}) {
        std::vector<uint8_t> part(tone.begin(), tone.begin() + std::ptrdiff_t(keep));
        auto clip = decodeVorbis(part, "part", error);
        if (clip) {
            EXPECT_LE(clip->samples.size(), whole->samples.size()) << keep << " bytes";
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
} // namespace nh

// The OpenAL backend for real: rendered through a loopback device so a test can hear that a
// tone sounds, that muted and paused voices are silent and that 3D voices pan; and on the
// null output device that tests and CI get, with the fall-back to headless.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "audio_fixture.h"
#include "engine/audio/openal_audio_backend.h"
#include "support/log_recorder.h"

namespace nh {
namespace {

using test::AudioWorld;

// Runs the OpenAL backend in two ways. The loopback tests step a world so that source changes
// reach the backend, then pull rendered samples from it and compare the loudness of each channel
// with a threshold or with the other channel. The device tests open the output device through
// withOpenAL and read the backend's counts of sources and buffers, or its name after a failed
// open. Tests that need the real backend skip when the service reports another one.
struct Loudness {
    float left = 0, right = 0;
};

// Root mean square of each channel over the second half of the block, after any fades.
Loudness listen(OpenALAudioBackend& device, int frames = 4096) {
    // The samples are interleaved, left then right, so 4096 frames take 8192 floats.
    std::vector<float> out(size_t(frames) * 2);
    EXPECT_TRUE(device.render(out.data(), frames));
    Loudness l;
    const int from = frames / 2;
    for (int i = from; i < frames; ++i) {
        l.left += out[size_t(i) * 2] * out[size_t(i) * 2];
        l.right += out[size_t(i) * 2 + 1] * out[size_t(i) * 2 + 1];
    }
    l.left = std::sqrt(l.left / float(frames - from));
    l.right = std::sqrt(l.right / float(frames - from));
    return l;
}

struct LoopbackWorld : AudioWorld {
    OpenALAudioBackend* device = nullptr; // null when the library cannot loop back
    LoopbackWorld() : AudioWorld(OpenALAudioBackend::openLoopback(44100)) {
        // The downcast is valid only for the OpenAL backend, so its name is checked first. With
        // another backend the pointer stays null and the tests skip.
        if (std::string(audio->backend().name()) == "openal")
            device = static_cast<OpenALAudioBackend*>(&audio->backend());
    }
};

// The gap between the two limits keeps a faint leftover from passing as either heard or silent.
constexpr float kAudible = 0.05f;
constexpr float kSilent = 1e-4f;

TEST(OpenALLoopback, AToneIsHeardAndMutedOrPausedVoicesAreNot) {
    LoopbackWorld w;
    if (!w.device) GTEST_SKIP() << "no ALC_SOFT_loopback";
    AudioSource* s = w.source("Radio", AudioClip::tone("a440", 440, 1, 0.5f));
    // Thirteen blocks of 4096 frames, about 1.2 s at 44100 Hz, are rendered before Stop. Without
    // looping the one-second clip would run out and later cases would be silent for the wrong
    // reason.
    s->loop = true;
    s->Play();
    w.step();
    EXPECT_EQ(w.device->sourcesInUse(), 1u);
    Loudness on = listen(*w.device);
    EXPECT_GT(on.left, kAudible);
    EXPECT_GT(on.right, kAudible);

    struct Case {
        const char* what;
        std::function<void()> silence, restore;
    };
    const Case cases[] = {
        {"muted", [&] { s->mute = true; }, [&] { s->mute = false; }},
        {"volume 0", [&] { s->volume = 0; }, [&] { s->volume = 1; }},
        {"paused", [&] { s->Pause(); }, [&] { s->UnPause(); }},
        {"focus lost", [&] { w.audio->setPaused(true); }, [&] { w.audio->setPaused(false); }},
        {"pitch 0", [&] { s->pitch = 0; }, [&] { s->pitch = 1; }},
        {"master volume 0", [&] { w.audio->setMasterVolume(0); }, [&] { w.audio->setMasterVolume(1); }},
    };
    // The cases share one voice, so each has to undo its change. The check after restore proves
    // the next case starts from a sounding voice.
    for (const Case& c : cases) {
        c.silence();
        w.step();
        Loudness off = listen(*w.device);
        EXPECT_LT(off.left, kSilent) << c.what;
        EXPECT_LT(off.right, kSilent) << c.what;
        c.restore();
        w.step();
        Loudness back = listen(*w.device);
        EXPECT_GT(back.left, kAudible) << "after " << c.what;
    }
    s->Stop();
    w.step();
    EXPECT_EQ(w.device->sourcesInUse(), 0u);
    EXPECT_LT(listen(*w.device).left, kSilent);
}

TEST(OpenALLoopback, AOneShotIsHeardBesideAStoppedClip) {
    LoopbackWorld w;
    if (!w.device) GTEST_SKIP() << "no ALC_SOFT_loopback";
    AudioSource* s = w.source("Camera");
    // The source gets no clip and Play is not called, so whatever is heard comes from the
    // one-shot.
    s->PlayOneShot(AudioClip::tone("beep", 660, 1, 0.5f));
    w.step();
    EXPECT_GT(listen(*w.device).left, kAudible);
}

TEST(OpenALLoopback, AThreeDVoiceOnTheRightIsLouderOnTheRight) {
    struct Case {
        Vec3 at;
        bool rightLouder;
    };
    const Case cases[] = {{{3, 0, 0}, true}, {{-3, 0, 0}, false}};
    for (const Case& c : cases) {
        // A new world for each case, so the voice of the first cannot sound in the second.
        LoopbackWorld w;
        if (!w.device) GTEST_SKIP() << "no ALC_SOFT_loopback";
        w.listener();
        AudioSource* s = w.source("Clown", AudioClip::tone("laugh", 440, 1, 0.5f), c.at);
        s->spatialBlend = 1;
        s->loop = true;
        s->Play();
        w.step();
        Loudness l = listen(*w.device);
        // Both directions are tested, so two equally loud channels fail: one side must be more
        // than 1.5 times the other, and it must be the expected side.
        EXPECT_EQ(l.right > l.left * 1.5f, c.rightLouder) << "left " << l.left << " right " << l.right;
        EXPECT_EQ(l.left > l.right * 1.5f, !c.rightLouder) << "left " << l.left << " right " << l.right;
    }
}

TEST(OpenALDevice, PlaysOnTheOutputDeviceAndReturnsWhatEndedToThePool) {
    // Recording starts before the device is opened, so the final count of warnings and errors
    // covers the opening too.
    test::LogRecorder log;
    std::unique_ptr<AudioService> service = AudioService::withOpenAL();
    if (std::string(service->backend().name()) != "openal") GTEST_SKIP() << "no OpenAL device here";
    test::World w;
    AudioService* audio = w.runtime.addService(std::move(service));
    auto& device = static_cast<OpenALAudioBackend&>(audio->backend());
    auto* s = w.object("Radio")->addComponent<AudioSource>();
    s->clip = AudioClip::tone("song", 440, 0.5);
    s->loop = true;
    s->Play();
    {
        // The inner scope drops the test's own hold on the click; the later check that its buffer
        // is gone depends on that.
        auto click = AudioClip::tone("click", 880, 0.25);
        s->PlayOneShot(click);
        s->PlayOneShot(click, 0.5f);
    }
    w.step();
    // Three voices, the song and two one-shots, but only two distinct clips.
    EXPECT_EQ(device.sourcesInUse(), 3u);
    EXPECT_EQ(device.buffersHeld(), 2u) << "one buffer per clip";
    s->setTime(0.3f);
    s->Pause();
    w.step();
    s->UnPause();
    // 0.3 s outlasts the 0.25 s click. The song is carried past its 0.5 s end as well, but it
    // loops and so keeps its source.
    w.run(0.3);
    EXPECT_EQ(device.sourcesInUse(), 1u) << "the one-shots ended";
    EXPECT_EQ(device.buffersHeld(), 1u) << "the click's buffer went with its clip";
    // Destroyed at the end of one frame, the voice is let go at the end of the next.
    Destroy(s->gameObject());
    w.step(2);
    EXPECT_EQ(device.sourcesInUse(), 0u);
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST(OpenALDevice, ADeviceThatWillNotOpenFallsBackToHeadlessWithOneLine) {
    test::LogRecorder log;
    std::unique_ptr<AudioService> service = AudioService::withOpenAL("no such sound card");
    EXPECT_STREQ(service->backend().name(), "headless");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no OpenAL output device"));
    // It still keeps time for the game.
    test::World w;
    w.runtime.addService(std::move(service));
    auto* s = w.object("Radio")->addComponent<AudioSource>();
    s->clip = AudioClip::tone("song", 440, 1);
    s->Play();
    w.run(0.5);
    // Half a second of stepping moves the one-second clip to its middle even with no device
    // playing it.
    EXPECT_NEAR(s->time(), 0.5, 1e-6);
}

} // namespace
} // namespace nh
